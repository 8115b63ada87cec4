#pragma once
// The game's own small helpers.
#include <utility>
#include <vector>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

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

    // Tweens a filled image's fill amount from its current value to endValue (clamped into 0..1) over
    // duration seconds, with the image as the tween's target (killing the image's tweens stops it). Works
    // on any image component with a float `fillAmount`.
    template <class Image> static engine::TweenerPtr<float> DOFillAmount(Image* image, float endValue, float duration) {
        if (!engine::IsAlive(image)) throw engine::NullReferenceError("DOFillAmount on a null image");
        endValue = std::clamp(endValue, 0.0f, 1.0f);
        engine::Ref<Image> ref(image);
        return engine::Tweens::Fill(
            image, [ref] { return ref ? ref.Get()->fillAmount : 0.0f; },
            [ref](const float& v) {
                if (Image* i = ref.Get()) i->fillAmount = v;
            },
            endValue, duration);
    }

    // Marks an asset dirty in content tools; nothing to do in the running game.
    template <class T> static void SetDirty(const T& /*object*/) {}

    // Shows or hides an object, or a component's object; a reference to nothing (or to a destroyed object)
    // is left alone, as screens with optional parts expect.
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    }
    template <class C> static void SetShown(const engine::Ref<C>& component, bool shown) {
        if (component) component->GetGameObject()->SetActive(shown);
    }
};
