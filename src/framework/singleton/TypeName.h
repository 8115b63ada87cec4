#pragma once
// The short name of a C++ type ("KFramework::PoolManager" -> "PoolManager"), used to name objects that
// carry a singleton made on demand.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace KFramework {

inline std::string ShortTypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop template arguments, then namespaces.
    if (size_t angle = full.find('<'); angle != std::string::npos) full.resize(angle);
    if (size_t colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
    return full;
}

template <class T> std::string ShortTypeName() { return ShortTypeNameOf(typeid(T)); }

} // namespace KFramework
