#pragma once
// Pool templates by resource path ("Prefabs/Skills/Fireball"): loaded once and handed out as the same
// template object on every read, as assets are. A path resolves to a recipe registered in code, else to the
// JSON template of that resource (engine::Template); a missing one gives null and a warning.
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "framework/pool/PooledObject.h"

namespace KFramework {

class PoolTemplates {
public:
    static void Register(const std::string& path, PooledObject::Recipe recipe);
    static bool IsRegistered(const std::string& path);
    // The template for the path (built on first use in the running engine), or null.
    static PooledObject* Load(const std::string& path);
    static void ResetForTests();

private:
    struct Entry {
        PooledObject::Recipe recipe;
        engine::Ref<PooledObject> loaded;
    };
    static std::map<std::string, Entry>& Entries();
    static std::map<std::string, Entry>& Resourced();
    static PooledObject* LoadFromResource(const std::string& path);
};

} // namespace KFramework
