#pragma once
// A transition that fades a canvas group's alpha with a tween on real time (so it runs in a paused game).
// Each operation first stops the fades running on the group without completing them (a stopped
// transition's end step and action never come), then starts its own:
//
//   operation         before                                   fade                   at the end
//   PlayAnimShow      block raised (*), alpha 0                 to 1, durationShow     block lowered (*), action
//   PlayAnimHide      block raised (*)                          to 0, durationHide     block lowered (*), action
//   PlayAnimDefault   block lowered, whatever canShowBlock is   to 1, durationDefault  action
//   PlayAnimCustom    the base: nothing, and no action
//   (*) only with canShowBlock
//
// A fade whose group is destroyed mid-way lowers the block it raised. Without a group the transition
// reports it and acts at once.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/BaseAnimationOpenOrHide.h"

namespace KFramework {

class OpenOrHideByTween : public BaseAnimationOpenOrHide {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasHolder;
    float durationShow = 0.0f;
    float durationHide = 0.0f;
    float durationDefault = 0.0f;
    engine::Ease easeType = engine::Ease::OutQuad;
    KF_FIELDS(OpenOrHideByTween, canvasHolder, durationShow, durationHide, durationDefault, easeType)

    void PlayAnimShow(UIAction action, bool canShowBlock) override;
    void PlayAnimHide(UIAction action, bool canShowBlock) override;
    void PlayAnimDefault(UIAction action, bool canShowBlock) override;

private:
    void Fade(float end, float duration, UIAction action, bool lowerBlockAtEnd);
};

} // namespace KFramework
