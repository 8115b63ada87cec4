/*
 * Turns each name test into a predicate and leaves the walk to HierarchySearch::FirstDescendant.
 * The Transform overloads go to the owning object, run the GameObject search and convert the
 * result back to a transform.
 */
#include "framework/helpers/TranformExtensions.h"

#include "framework/ExtensionMethods/HierarchySearch.h"

using KFramework::HierarchySearch;

engine::GameObject* TranformExtensions::FindDeepChild(const engine::GameObject* parent, const std::string& name) {
    return HierarchySearch::FirstDescendant(parent, [&](const std::string& n) { return n == name; });
}

engine::GameObject* TranformExtensions::FindDeepChildWithStartName(const engine::GameObject* parent, const std::string& prefix) {
    return HierarchySearch::FirstDescendant(parent, [&](const std::string& n) { return HierarchySearch::StartsWith(n, prefix); });
}

engine::Transform* TranformExtensions::FindDeepChild(const engine::Transform* parent, const std::string& name) {
    // A null parent is caught here, before Owner() is called on it, and null is passed on to
    // TransformOf.
    return HierarchySearch::TransformOf(parent ? FindDeepChild(parent->Owner(), name) : nullptr);
}

engine::Transform* TranformExtensions::FindDeepChildWithStartName(const engine::Transform* parent, const std::string& prefix) {
    return HierarchySearch::TransformOf(parent ? FindDeepChildWithStartName(parent->Owner(), prefix) : nullptr);
}
