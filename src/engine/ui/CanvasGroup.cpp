#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(CanvasGroup)

GroupState CanvasGroup::Apply(const GroupState& inherited) const {
    GroupState s = ignoreParentGroups ? GroupState{} : inherited;
    s.alpha *= std::clamp(alpha, 0.0f, 1.0f);
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return s;
}

GroupState CanvasGroup::StateFor(const GameObject* object) {
    // Collect from the object up to the first group that ignores its parents, then apply top down.
    std::vector<const CanvasGroup*> chain;
    for (const GameObject* o = object; o; o = o->Parent()) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            chain.push_back(g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    GroupState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = (*it)->Apply(s);
    return s;
}

} // namespace engine::ui
