#pragma once
// The game's own small helpers.
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

class GameHelper {
public:
    // In place, forward: for i from 0 to n-2, swap element i with one drawn uniformly from i to n-1.
    // A list of one element draws nothing.
    template <class T> static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        engine::Random& random = engine::Random::Global();
        for (int i = 0; i + 1 < n; ++i) {
            const int j = random.Range(i, n);
            using std::swap;
            swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    // The direct children in index order.
    static std::vector<engine::GameObject*> GetAllChilds(const engine::GameObject* node) {
        std::vector<engine::GameObject*> out;
        if (!node) return out;
        for (const auto& child : node->Children())
            if (!child->IsDestroyed()) out.push_back(child.get());
        return out;
    }

    // Marks an asset dirty in content tools; nothing to do in the running game.
    template <class T> static void SetDirty(const T& /*object*/) {}
};
