/*
 * Turns a resource path into one shared template object and remembers it. Load tries the recipes
 * in Entries first and falls back to LoadFromResource, which keeps its results in the separate
 * Resourced map. Both remember the template through a Ref, so one that has been destroyed reads as
 * null and is built again on the next Load.
 */
#include "framework/pool/PoolTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(KFramework::PoolTemplates::ResetForTests)

namespace KFramework {

std::map<std::string, PoolTemplates::Entry>& PoolTemplates::Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

void PoolTemplates::Register(const std::string& path, PooledObject::Recipe recipe) {
    Entry& e = Entries()[path];
    e.recipe = std::move(recipe);
    // Drops the template built from the earlier recipe, so the next Load builds from the new one.
    e.loaded.Reset();
}

bool PoolTemplates::IsRegistered(const std::string& path) { return Entries().count(path) != 0; }

PooledObject* PoolTemplates::Load(const std::string& path) {
    auto it = Entries().find(path);
    if (it == Entries().end()) return LoadFromResource(path);
    if (PooledObject* loaded = it->second.loaded.Get()) return loaded;
    // Named after the last part of the path, as an asset is.
    const size_t slash = path.rfind('/');
    // "Prefabs/Skills/Fireball" has its last slash at index 14, so the name is the text from 15
    // on, "Fireball".
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    PooledObject* templ = PooledObject::MakeTemplate(name, it->second.recipe);
    it->second.loaded.Reset(templ);
    return templ;
}

PooledObject* PoolTemplates::LoadFromResource(const std::string& path) {
    Entry& entry = Resourced()[path];
    if (PooledObject* loaded = entry.loaded.Get()) return loaded;
    std::string error;
    std::shared_ptr<const engine::Template> source = engine::Template::Load(path, &error);
    if (!source) {
        engine::Log::Warning("pool template '", path, "' not found: ", error);
        return nullptr;
    }
    engine::GameObject* go = source->Instantiate(PooledObject::TemplateShelf());
    PooledObject* templ = go ? go->GetComponent<PooledObject>() : nullptr;
    if (!templ) {
        engine::Log::Error("pool template '", path, "' has no pooled object component");
        if (go) engine::Engine::I().DestroyImmediate(go);
        return nullptr;
    }
    // The lambda shares ownership of the loaded source, which keeps it alive for as long as copies
    // can be made from it.
    templ->SetMaker([source](engine::GameObject* parent) { return source->Instantiate(parent); });
    entry.loaded.Reset(templ);
    return templ;
}

std::map<std::string, PoolTemplates::Entry>& PoolTemplates::Resourced() {
    static std::map<std::string, Entry> entries;
    return entries;
}

void PoolTemplates::ResetForTests() {
    Resourced().clear();
    // Recipes stay registered and lose only the template built from them; resource entries can be
    // read again from their path.
    for (auto& [path, entry] : Entries()) entry.loaded.Reset();
}

} // namespace KFramework
