/*
 * Hands a set of renderers and an on/off switch to the hub's outline object; when the reference
 * yields none, each call returns without effect.
 */
#include "editor/HubHighlightEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

void HubHighlightEffect::SetTarget(engine::GameObject* target, const std::vector<engine::SkinnedMeshRenderer*>& renderers) {
    engine::OutlineHighlight* outline = mOutline.Get();
    if (!outline) return;
    std::vector<engine::ShapeRenderer*> shapes(renderers.begin(), renderers.end());
    // An empty list falls back to the shapes found under target; with a null target too, the
    // outline receives an empty set.
    if (shapes.empty()) return SetTarget(target);
    outline->SetTargets(shapes);
}

void HubHighlightEffect::SetTarget(engine::GameObject* target) {
    engine::OutlineHighlight* outline = mOutline.Get();
    if (!outline) return;
    std::vector<engine::ShapeRenderer*> shapes;
    if (target)
        for (engine::ShapeRenderer* r : target->GetComponentsInChildren<engine::ShapeRenderer>(true)) shapes.push_back(r);
    outline->SetTargets(shapes);
}

void HubHighlightEffect::SetOn(bool on) {
    if (engine::OutlineHighlight* outline = mOutline.Get()) outline->SetOn(on);
}
