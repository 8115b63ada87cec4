/*
 * Finds a node below a given one by its name: equal to, starting with or containing the text. The
 * GameObject forms lower the wanted text once, then hand HierarchySearch a test that lowers the
 * candidate's name before comparing, so both sides are in the same case. The Transform forms step
 * to the owning object, run the matching GameObject form and turn its result back into a
 * Transform.
 */
#include "framework/ExtensionMethods/TranformExtensions.h"

#include "framework/ExtensionMethods/HierarchySearch.h"

namespace KFramework::ExtensionMethods {

engine::GameObject* TranformExtensions::FindDeepChild(const engine::GameObject* parent, const std::string& name) {
    const std::string want = HierarchySearch::Lower(name);
    return HierarchySearch::FirstDescendant(parent, [&](const std::string& n) { return HierarchySearch::Lower(n) == want; });
}

engine::GameObject* TranformExtensions::FindDeepChildWithStartName(const engine::GameObject* parent, const std::string& prefix) {
    const std::string want = HierarchySearch::Lower(prefix);
    return HierarchySearch::FirstDescendant(
        parent, [&](const std::string& n) { return HierarchySearch::StartsWith(HierarchySearch::Lower(n), want); });
}

engine::GameObject* TranformExtensions::FindDeepChildWithContainName(const engine::GameObject* parent, const std::string& text) {
    // Empty text matches the first descendant tested, because find then returns 0 and not npos.
    const std::string want = HierarchySearch::Lower(text);
    return HierarchySearch::FirstDescendant(
        parent, [&](const std::string& n) { return HierarchySearch::Lower(n).find(want) != std::string::npos; });
}

engine::Transform* TranformExtensions::FindDeepChild(const engine::Transform* parent, const std::string& name) {
    // A null parent skips the search and passes null on, since Owner() can't be called on it.
    return HierarchySearch::TransformOf(parent ? FindDeepChild(parent->Owner(), name) : nullptr);
}

engine::Transform* TranformExtensions::FindDeepChildWithStartName(const engine::Transform* parent, const std::string& prefix) {
    return HierarchySearch::TransformOf(parent ? FindDeepChildWithStartName(parent->Owner(), prefix) : nullptr);
}

engine::Transform* TranformExtensions::FindDeepChildWithContainName(const engine::Transform* parent, const std::string& text) {
    return HierarchySearch::TransformOf(parent ? FindDeepChildWithContainName(parent->Owner(), text) : nullptr);
}

} // namespace KFramework::ExtensionMethods
