/*
 * Labels a segment with its multiplier, such as "x3", and fades its outline over 0.15 seconds when
 * the selection changes.
 */
#include "economy/gifts/PassRewardItem.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

KF_REGISTER_COMPONENT(PassRewardItem)

void PassRewardItem::Awake() {
    if (imgOutline) imgOutline->SetAlpha(0.0f);
    if (textPass) textPass->SetText("x" + std::to_string(multiReward));
}

void PassRewardItem::UpdateUI(bool status) {
    mSelected = status;
    if (!imgOutline) return;
    // Drops a fade still running, so two never drive the same alpha.
    engine::Tweens::Kill(imgOutline.Get());
    engine::UiTweens::Fade(*imgOutline, status ? 1.0f : 0.0f, 0.15f)->SetEase(engine::Ease::Linear);
}
