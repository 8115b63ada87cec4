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

GroupState CanvasGroup::Lookup::StateFor(const GameObject* object) {
    const GameObject* root = object;
    for (const GameObject* o = object; o; o = o->Parent()) root = o;
    // Any component added or removed, any object moved or destroyed on the way up bumps the root's version.
    if (!object || object != mObject || root != mRoot || root->StructureVersion() != mRootVersion) {
        mObject = object;
        mRoot = root;
        mRootVersion = root ? root->StructureVersion() : 0;
        mGroups.clear();
        int level = 0;
        for (const GameObject* o = object; o; o = o->Parent(), ++level)
            for (const auto& c : o->Components())
                if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get())) mGroups.push_back({g, level});
    }
    // As StateFor: the enabled groups up to (and on) the first object with one that ignores its parents.
    size_t end = 0;
    int stopAt = -1;
    for (; end < mGroups.size(); ++end) {
        const Entry& e = mGroups[end];
        if (stopAt >= 0 && e.object != stopAt) break;
        if (e.group->IsDestroyed() || !e.group->Enabled()) continue;
        if (e.group->ignoreParentGroups) stopAt = e.object;
    }
    GroupState s;
    for (size_t i = end; i-- > 0;) {
        const CanvasGroup* g = mGroups[i].group;
        if (!g->IsDestroyed() && g->Enabled()) s = g->Apply(s);
    }
    return s;
}

} // namespace engine::ui
