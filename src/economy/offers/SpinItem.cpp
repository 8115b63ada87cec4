/*
 * Shows one prize slot and its won mark. SetData stores the entry and picks the background, and
 * ShowCheck serves both the reset before a spin and the selection after it.
 */
#include "economy/offers/SpinItem.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

KF_REGISTER_COMPONENT(SpinItem)

void SpinItem::SetData(OfferRewardInfoItem* entry) {
    ShowCheck(false);
    rewardInfo = entry;
    if (background)
        background->SetSprite(entry && entry->rewardType == OfferRewardType::Part ? spriteBgPart : spriteBgOther);
}

void SpinItem::ShowCheck(bool show) {
    if (rewardGroup) {
        engine::Transform& t = rewardGroup->GetTransform();
        // Ends a pulse that is still running, so two tweens don't work on the same scale.
        engine::Tweens::Kill(rewardGroup->GetGameObject(), true);
        engine::Tweens::Scale(t, 1.1f, 0.15f)->SetLoops(2, engine::LoopType::Yoyo);
    }
    // A coin prize gets the pulse but no check or glow.
    if (show && rewardInfo && rewardInfo->rewardType == OfferRewardType::Coin) return;
    if (ImgCheck) ImgCheck->GetGameObject()->SetActive(show);
    if (ImgGlow) ImgGlow->GetGameObject()->SetActive(show);
}

bool SpinItem::Checked() const { return ImgCheck && ImgCheck->GetGameObject()->ActiveSelf(); }
