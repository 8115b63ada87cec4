/*
 * Keeps the process-wide table of component types and answers lookups by name or by C++ type.
 * AddType fills two maps under one mutex: byName owns the records, and nameByType leads from a
 * type to its key there. A name claimed by a second type is refused and remembered for Conflicts.
 * The detail helpers use these lookups for readable type names and for binding template references
 * to components.
 */
#include "engine/data/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Filled by static initialisers before main, read-only afterwards.
struct RegistryState {
    std::mutex mutex;
    std::map<std::string, ComponentType> byName;
    std::unordered_map<std::type_index, std::string> nameByType;
    std::vector<std::string> conflicts;
};

RegistryState& ComponentRegistrySlot() {
    static RegistryState s;
    return s;
}
} // namespace

// For "ui::Image" the last "::" is at 2, so the text from 4 on, "Image", is kept. Spaces are
// removed as well.
std::string ComponentRegistry::ShortName(const std::string& qualified) {
    size_t at = qualified.rfind("::");
    std::string name = at == std::string::npos ? qualified : qualified.substr(at + 2);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' '; }), name.end());
    return name;
}

bool ComponentRegistry::AddType(ComponentType type) {
    RegistryState& s = ComponentRegistrySlot();
    std::string conflict;
    {
        std::lock_guard lock(s.mutex);
        auto existing = s.byName.find(type.name);
        if (existing != s.byName.end()) {
            if (existing->second.type == type.type) return true; // the same line seen twice
            conflict = type.name + ": registered twice (" + detail::DemangledName(existing->second.type) + " and " +
                       detail::DemangledName(type.type) + ")";
            s.conflicts.push_back(conflict);
        } else {
            // emplace keeps an existing entry, so a type registered under two names can be found
            // by both, but NameOf goes on giving the first.
            s.nameByType.emplace(type.type, type.name);
            // Copied out first because the record, name included, is moved in the same call that
            // needs the key.
            std::string name = type.name;
            s.byName.emplace(std::move(name), std::move(type));
        }
    }
    if (!conflict.empty()) {
        Log::Error("component registry: ", conflict);
        return false;
    }
    return true;
}

// The pointer outlives the lock: map nodes do not move when others are added, and nothing here
// erases one.
const ComponentType* ComponentRegistry::Find(const std::string& name) {
    RegistryState& s = ComponentRegistrySlot();
    std::lock_guard lock(s.mutex);
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    RegistryState& s = ComponentRegistrySlot();
    std::lock_guard lock(s.mutex);
    auto n = s.nameByType.find(type);
    if (n == s.nameByType.end()) return nullptr;
    auto it = s.byName.find(n->second);
    return it == s.byName.end() ? nullptr : &it->second;
}

const std::string* ComponentRegistry::NameOf(std::type_index type) {
    RegistryState& s = ComponentRegistrySlot();
    std::lock_guard lock(s.mutex);
    auto n = s.nameByType.find(type);
    return n == s.nameByType.end() ? nullptr : &n->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    RegistryState& s = ComponentRegistrySlot();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    for (auto& [name, _] : s.byName) out.push_back(name);
    return out;
}

std::vector<std::string> ComponentRegistry::Conflicts() {
    RegistryState& s = ComponentRegistrySlot();
    std::lock_guard lock(s.mutex);
    return s.conflicts;
}

namespace detail {

std::string DisplayTypeName(std::type_index type) {
    if (const std::string* n = ComponentRegistry::NameOf(type)) return *n;
    return DemangledName(type);
}

// Falls back to the raw type name when demangling fails. __cxa_demangle allocates its result with
// malloc, hence the free, which accepts null.
std::string DemangledName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

// With no type name given, a null result leaves error untouched and MakeRefBinder words the
// message itself.
Component* FindComponentForRef(GameObject* target, const std::string& componentType,
                               const std::function<Component*(GameObject*)>& firstOfT, std::string& error) {
    if (componentType.empty()) return firstOfT(target);
    const ComponentType* type = ComponentRegistry::Find(componentType);
    if (!type) {
        error = "unknown component type '" + componentType + "'";
        return nullptr;
    }
    // Takes the first live match in component order; isInstance also accepts derived types, so a
    // path naming a base type can bind to a subclass.
    for (auto& c : target->Components())
        if (!c->IsDestroyed() && type->isInstance(c.get())) return c.get();
    error = "'" + target->Name() + "' has no " + componentType;
    return nullptr;
}

} // namespace detail

} // namespace engine
