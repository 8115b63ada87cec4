#pragma once
// Fades and gates a whole subtree: alpha multiplies into everything drawn below it, interactable false
// disables the widgets below, blocksRaycasts false lets pointers pass through them. Nested groups combine
// (alphas multiply, flags AND) up to a group that ignores its parents.
#include <cstdint>
#include <vector>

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

    // StateFor for a caller that asks every frame (a widget's interactable check): the groups on the object
    // and above it are listed again only when that tree changed shape (its root's structure version); their
    // fields and enabled flags are read at every call, so the answer is always StateFor's.
    class Lookup {
    public:
        GroupState StateFor(const GameObject* object);

    private:
        const GameObject* mObject = nullptr;
        const GameObject* mRoot = nullptr;
        uint64_t mRootVersion = 0;
        // Every group from the object up to the root, nearest first; a group's object index counts up from 0
        // (the object itself), so the cut after a group that ignores its parents falls between objects.
        struct Entry {
            const CanvasGroup* group;
            int object;
        };
        std::vector<Entry> mGroups;
    };
};

} // namespace engine::ui
