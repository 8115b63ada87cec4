#pragma once
// Parameterised cases print as their names in failure messages: a test file brings the printer into the
// namespace of its case structs with `using kftest::operator<<;` (argument-dependent lookup finds it there).
// CaseName names the instantiated tests after their cases: INSTANTIATE_TEST_SUITE_P(..., kftest::CaseName());
// every character that is not a letter or a digit becomes '_'.
#include <cctype>
#include <ostream>
#include <string>

namespace kftest {

template <class T>
    requires requires(const T& c) { c.name; }
std::ostream& operator<<(std::ostream& os, const T& c) {
    return os << c.name;
}

struct CaseName {
    template <class Info> std::string operator()(const Info& info) const {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    }
};

} // namespace kftest
