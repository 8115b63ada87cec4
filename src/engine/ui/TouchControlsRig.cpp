/*
 * Switches the touch input first and the canvas group second, so presses stop or resume at once
 * however long the fade takes. Both directions kill the tween running on the group before they set
 * the alpha, so a quick Hide and Show do not pull it two ways.
 */
#include "engine/ui/TouchControlsRig.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(TouchControlsRig)

void TouchControlsRig::Hide(bool immediate) {
    Input::Touch().Hide();
    if (!canvasGroup) return;
    Tweens::Kill(canvasGroup.Get());
    canvasGroup->SetBlocksRaycasts(false);
    if (immediate || fadeSeconds <= 0.0f) canvasGroup->SetAlpha(0.0f);
    else UiTweens::Fade(*canvasGroup, 0.0f, fadeSeconds)->SetEase(Ease::Linear);
}

void TouchControlsRig::Show(bool immediate) {
    Input::Touch().Show();
    if (!canvasGroup) return;
    Tweens::Kill(canvasGroup.Get());
    canvasGroup->SetBlocksRaycasts(true);
    if (immediate || fadeSeconds <= 0.0f) canvasGroup->SetAlpha(1.0f);
    else UiTweens::Fade(*canvasGroup, 1.0f, fadeSeconds)->SetEase(Ease::Linear);
}

// Answers from the input side, not from the alpha, so it does not wait for a fade to finish.
bool TouchControlsRig::IsShown() const { return Input::Touch().IsVisible(); }

void TouchControlsRig::OnDestroy() {
    if (canvasGroup) Tweens::Kill(canvasGroup.Get());
}

} // namespace engine::ui
