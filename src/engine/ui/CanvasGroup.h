#pragma once
// Fades and gates a whole subtree: alpha multiplies into everything drawn below it, interactable false
// disables the widgets below, blocksRaycasts false lets pointers pass through them. Nested groups combine
// (alphas multiply, flags AND) up to a group that ignores its parents.
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine::ui {

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    KF_FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups)

    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool on) { interactable = on; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

    // The combined state of the enabled groups on an object and above it.
    static GroupState StateFor(const GameObject* object);
    // The state one group adds to the state inherited from above.
    GroupState Apply(const GroupState& inherited) const;
};

} // namespace engine::ui
