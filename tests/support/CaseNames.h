#pragma once
// Parameterised cases print as their names in failure messages: a test file brings the printer into the
// namespace of its case structs with `using kftest::operator<<;` (argument-dependent lookup finds it there).
// CaseName names the instantiated tests after their cases: INSTANTIATE_TEST_SUITE_P(..., kftest::CaseName()).
// Every parameterised suite uses both, so test names and failure lines read as the case, never as bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace kftest {

// Cases name themselves with a `name` or a `label` member.
template <class T>
    requires requires(const T& c) { c.name; }
std::ostream& operator<<(std::ostream& os, const T& c) {
    return os << c.name;
}

template <class T>
    requires(requires(const T& c) { c.label; } && !requires(const T& c) { c.name; })
std::ostream& operator<<(std::ostream& os, const T& c) {
    return os << c.label;
}

// The case's name (or label, or else its printed form) with every character that is not a letter or a digit
// as '_', as test names must be.
struct CaseName {
    template <class Info> std::string operator()(const Info& info) const {
        std::string n;
        if constexpr (requires { info.param.name; }) n = info.param.name;
        else if constexpr (requires { info.param.label; }) n = info.param.label;
        else n = ::testing::PrintToString(info.param);
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n.empty() ? std::string("_") : n;
    }
};

} // namespace kftest
