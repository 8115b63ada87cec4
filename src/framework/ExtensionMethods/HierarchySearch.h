/*
 * Finds the first object below a parent whose name satisfies a test, going depth first, with small
 * string and transform helpers beside it. The parent itself is not tested.
 */
#pragma once
// The pre-order search both TranformExtensions copies share.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"

namespace KFramework {

class HierarchySearch {
public:
    template <class Pred> static engine::GameObject* FirstDescendant(const engine::GameObject* parent, const Pred& match) {
        if (!parent) return nullptr;
        for (const auto& child : parent->Children()) {
            // A destroyed child is skipped together with everything below it.
            if (child->IsDestroyed()) continue;
            // Testing before descending sets the order: with children A and C, and B under A, it
            // is A, B, C.
            if (match(child->Name())) return child.get();
            if (engine::GameObject* found = FirstDescendant(child.get(), match)) return found;
        }
        return nullptr;
    }

    static std::string Lower(std::string s) {
        // The unsigned char matters: tolower is undefined for negative values other than EOF.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }
    static bool StartsWith(const std::string& s, const std::string& prefix) {
        // An empty prefix matches every string.
        return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
    }
    static engine::Transform* TransformOf(engine::GameObject* o) { return o ? &o->GetTransform() : nullptr; }
};

} // namespace KFramework
