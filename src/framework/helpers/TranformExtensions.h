#pragma once
// The game's hierarchy searches, comparing names exactly (case-sensitive). Same pre-order search as the
// framework's copy (KFramework::ExtensionMethods::TranformExtensions), which ignores case.
#include <string>

#include "engine/core/GameObject.h"

class TranformExtensions {
public:
    static engine::GameObject* FindDeepChild(const engine::GameObject* parent, const std::string& name);
    static engine::GameObject* FindDeepChildWithStartName(const engine::GameObject* parent, const std::string& prefix);
    static engine::Transform* FindDeepChild(const engine::Transform* parent, const std::string& name);
    static engine::Transform* FindDeepChildWithStartName(const engine::Transform* parent, const std::string& prefix);
};
