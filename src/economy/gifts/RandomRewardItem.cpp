/*
 * Swings an arrow back and forth, turns its angle into a multiplier and grants the kept reward.
 * SetData has to come before UpdateUI, which starts the arrow for coins only. Each tween update
 * runs OnArrowStep, which asks SectorOf for the sector and calls SelectSector when it has changed.
 */
#include "economy/gifts/RandomRewardItem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/ProcessState.h"

KF_REGISTER_COMPONENT(RandomRewardItem)
KF_REGISTER_RESET([] { RandomRewardItem::EventUpdateRewardText.Clear(); })

void RandomRewardItem::UpdateUI() {
    const bool coins = mCurrentReward._Type == RewardType::COIN;
    if (objSliderBG) objSliderBG->SetActive(coins);
    if (coins) PlayAnim();
}

int RandomRewardItem::SectorOf(float angle) const {
    // The first threshold above the angle wins, so the array must ascend. With 60, 120, 180 an
    // angle of 75 gives 1, exactly 60 also gives 1, and 180 gives -1.
    for (size_t i = 0; i < arrayAngleToReward.size(); ++i)
        if (angle < arrayAngleToReward[i]) return static_cast<int>(i);
    return -1;
}

void RandomRewardItem::SelectSector(int sector) {
    mSector = sector;
    // Sectors count in the opposite direction to the left-to-right items: with 5 thresholds,
    // sector 0 selects item 4. If no item stands there, Multi keeps its value, but the event is
    // still raised.
    const int segment = static_cast<int>(arrayAngleToReward.size()) - 1 - sector;
    for (size_t k = 0; k < arrayPassItem.size(); ++k)
        if (arrayPassItem[k]) arrayPassItem[k]->UpdateUI(static_cast<int>(k) == segment);
    if (segment >= 0 && static_cast<size_t>(segment) < arrayPassItem.size() && arrayPassItem[segment])
        Multi = arrayPassItem[segment]->GetMultiReward();
    EventUpdateRewardText.Invoke();
}

void RandomRewardItem::PlayAnim() {
    if (!imgArrow) return;
    engine::Transform& arrow = imgArrow->GetTransform();
    engine::Tweens::Kill(imgArrow->GetGameObject());
    arrow.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // The arrow starts over sector 0, so that sector counts as chosen from the start.
    SelectSector(0);
    engine::Ref<RandomRewardItem> self(this);
    // Speed-based, so ArrowSpeed is a rate: 180 degrees at 150 per second takes 1.2 seconds each
    // way, repeated without end.
    engine::Tweens::LocalRotate(arrow, {0.0f, 0.0f, ArrowSweep}, ArrowSpeed, engine::RotateMode::FastBeyond360)
        ->SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .OnUpdate([self] { if (self) self->OnArrowStep(); });
}

void RandomRewardItem::OnArrowStep() {
    if (!imgArrow) return;
    float angle = imgArrow->GetTransform().LocalEulerAngles().z;
    if (angle < 0.0f) angle += 360.0f; // the swing's far end reads as -180

    const int sector = SectorOf(angle);
    // Beyond the last threshold the previous choice stays. Skipping an unchanged sector keeps the
    // outline fades from restarting on every update.
    if (sector < 0 || sector == mSector) return;
    SelectSector(sector);
}

void RandomRewardItem::Pause() {
    if (imgArrow) engine::Tweens::Pause(imgArrow->GetGameObject());
}

void RandomRewardItem::Play() {
    if (imgArrow) engine::Tweens::Play(imgArrow->GetGameObject());
}

void RandomRewardItem::AddRewards(const std::string& reason, const std::string& local, int multip, bool /*havePopup*/,
                                  KFramework::UIAction callback) {
    // Multiplied in 64 bits and then clamped to the int range: 2,000,000,000 x 3 becomes
    // 2,147,483,647 instead of overflowing.
    int64_t amount = mCurrentReward._Amount;
    if (mCurrentReward._Type == RewardType::COIN) amount *= multip;
    amount = std::clamp<int64_t>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    GlobalInfo::EventShowRewardPopup({RewardData(mCurrentReward._Type, static_cast<int>(amount))}, reason, local,
                                     std::move(callback), true, true, true);
}

void RandomRewardItem::UpdateAdsAmount(engine::ui::Text* pricetext, KFramework::LocalizedText* xRewardText) const {
    if (xRewardText) xRewardText->SetParameterValue(GlobalInfo::nameParamXlatValue, std::to_string(Multi));
    if (pricetext) pricetext->SetText(std::to_string(int64_t(mCurrentReward._Amount) * Multi));
}
