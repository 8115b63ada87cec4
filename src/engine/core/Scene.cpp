/*
 * Finds a scene's root by exact name; the first live match wins.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* Scene::FindRoot(const std::string& name) const {
    for (auto& r : mRoots)
        if (!r->IsDestroyed() && r->Name() == name) return r.get();
    return nullptr;
}

} // namespace engine
