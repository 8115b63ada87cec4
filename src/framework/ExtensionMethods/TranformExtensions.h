#pragma once
// The framework's hierarchy searches, ignoring case. Depth first in pre-order over the descendants of the
// given node (a child before its subtree, its whole subtree before the next sibling); the node itself is
// never tested and inactive children are searched too.
#include <string>

#include "engine/core/GameObject.h"

namespace KFramework::ExtensionMethods {

class TranformExtensions {
public:
    static engine::GameObject* FindDeepChild(const engine::GameObject* parent, const std::string& name);
    static engine::GameObject* FindDeepChildLower(const engine::GameObject* parent, const std::string& name) {
        return FindDeepChild(parent, name);
    }
    static engine::GameObject* FindDeepChildWithStartName(const engine::GameObject* parent, const std::string& prefix);
    static engine::GameObject* FindDeepChildWithContainName(const engine::GameObject* parent, const std::string& text);

    static engine::Transform* FindDeepChild(const engine::Transform* parent, const std::string& name);
    static engine::Transform* FindDeepChildWithStartName(const engine::Transform* parent, const std::string& prefix);
    static engine::Transform* FindDeepChildWithContainName(const engine::Transform* parent, const std::string& text);
};

} // namespace KFramework::ExtensionMethods
