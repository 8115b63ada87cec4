#pragma once
// The hub's outline highlight as the parts rig asks for it (FightServices): the listed part renderers get
// the outline of the hub's highlight object (engine::OutlineHighlight).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/OutlineHighlight.h"
#include "fight/FightServices.h"

class HubHighlightEffect : public IHighlightEffect {
public:
    explicit HubHighlightEffect(engine::OutlineHighlight* outline) : mOutline(outline) {}
    void SetTarget(engine::GameObject* target, const std::vector<engine::SkinnedMeshRenderer*>& renderers) override;
    void SetTarget(engine::GameObject* target) override;
    void SetOn(bool on) override;

private:
    engine::Ref<engine::OutlineHighlight> mOutline;
};
