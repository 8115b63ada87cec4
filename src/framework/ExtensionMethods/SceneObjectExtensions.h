#pragma once
// Scene-object helpers of the framework.
#include "engine/core/GameObject.h"

namespace KFramework::ExtensionMethods {

class SceneObjectExtensions {
public:
    // The object and its whole subtree end on newLayer (children in index order).
    static void SetLayerRecursively(engine::GameObject* object, int newLayer) {
        if (object) object->SetLayerRecursively(newLayer);
    }
    static void SetActiveChilds(engine::GameObject* object, bool active) {
        if (!object) return;
        for (const auto& child : object->Children()) child->SetActive(active);
    }
};

} // namespace KFramework::ExtensionMethods
