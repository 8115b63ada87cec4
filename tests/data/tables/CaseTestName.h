#pragma once
// Parameterised table tests are named after their case: every character that is not a letter or a digit
// becomes '_'.
#include <cctype>
#include <string>

namespace kftest {

struct CaseTestName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    }
};

} // namespace kftest
