#include "framework/pool/PoolTemplates.h"

#include "engine/core/Log.h"

namespace KFramework {

std::map<std::string, PoolTemplates::Entry>& PoolTemplates::Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

void PoolTemplates::Register(const std::string& path, PooledObject::Recipe recipe) {
    Entry& e = Entries()[path];
    e.recipe = std::move(recipe);
    e.loaded.Reset();
}

bool PoolTemplates::IsRegistered(const std::string& path) { return Entries().count(path) != 0; }

PooledObject* PoolTemplates::Load(const std::string& path) {
    auto it = Entries().find(path);
    if (it == Entries().end()) {
        engine::Log::Warning("pool template '", path, "' not found");
        return nullptr;
    }
    if (PooledObject* loaded = it->second.loaded.Get()) return loaded;
    // Named after the last part of the path, as an asset is.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    PooledObject* templ = PooledObject::MakeTemplate(name, it->second.recipe);
    it->second.loaded.Reset(templ);
    return templ;
}

void PoolTemplates::ResetForTests() {
    for (auto& [path, entry] : Entries()) entry.loaded.Reset();
}

} // namespace KFramework
