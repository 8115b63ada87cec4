#pragma once
// Parameterised cases print as their names in test names and failure messages. A test file brings this into
// the namespace of its case structs with `using kftest::operator<<;` (argument-dependent lookup finds it there).
#include <ostream>

namespace kftest {

template <class T>
    requires requires(const T& c) { c.name; }
std::ostream& operator<<(std::ostream& os, const T& c) {
    return os << c.name;
}

} // namespace kftest
