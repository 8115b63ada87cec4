/*
 * Turns energy and cost into the look of a button overlay. RefreshTowardsCost runs a short fill
 * tween and, when it completes, has PlayAnimStatusIcon cross-fade to the icon or back to the fill.
 * Subclasses call it from UpdateUI, and call FollowAlpha from Update.
 */
#include "screens/battle/InputButtonRigBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

void InputButtonRigBase::UpdateUI(float, float, bool) {}

void InputButtonRigBase::RefreshTowardsCost(float currentCharacterMp, float costValue) {
    // A cost of 0 does not reach the division. 30 energy of 40 gives 0.75; 50 of 40 is capped at
    // 1.
    const float fill = costValue <= 0.0f ? 1.0f : std::min(currentCharacterMp / costValue, 1.0f);
    if (fill < 1.0f && imgActive) imgActive->GetGameObject()->SetActive(false);
    if (!imgFillAmount) return;
    // Refreshes can come faster than 0.15 s, and two live tweens would fight over one fill amount.
    engine::Tweens::Kill(imgFillAmount.Get());
    engine::Ref<InputButtonRigBase> self(this);
    auto t = engine::UiTweens::FillAmount(*imgFillAmount, fill, FadeSeconds);
    t->SetEase(engine::Ease::Linear);
    t->OnComplete([self, fill] {
        if (!self) return;
        const bool full = fill >= 1.0f;
        if (full && self->imgActive) self->imgActive->GetGameObject()->SetActive(true);
        self->PlayAnimStatusIcon(full);
    });
}

void InputButtonRigBase::PlayAnimStatusIcon(bool isFull) {
    if (!imgActive) return;
    engine::Tweens::Kill(imgActive.Get());
    engine::UiTweens::Fade(*imgActive, isFull ? 1.0f : 0.0f, FadeSeconds)->SetEase(engine::Ease::Linear);
    if (imgFillAmount) {
        engine::Tweens::Kill(imgFillAmount.Get());
        engine::UiTweens::Fade(*imgFillAmount, isFull ? 0.0f : 1.0f, FadeSeconds)->SetEase(engine::Ease::Linear);
    }
}

void InputButtonRigBase::FollowAlpha(const engine::ui::Image* buttonSprite) {
    if (buttonSprite && CanvasGroup) CanvasGroup->SetAlpha(buttonSprite->color.a);
}
