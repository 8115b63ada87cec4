#pragma once
// The win screen's coin multiplier: an arrow swings over a row of multiplier segments, and the segment
// under it sets `Multi`. The win screen grants the level's reward through AddRewards, plainly or multiplied
// after a rewarded ad; it pauses the arrow while the ad runs.
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "data/record/RewardData.h"
#include "economy/gifts/PassRewardItem.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/InitParams.h"
#include "framework/ui/widgets/LocalizedText.h"

class RandomRewardItem : public KFramework::BaseUIComp {
public:
    static constexpr float ArrowSpeed = 150.0f; // degrees per second
    static constexpr float ArrowSweep = 180.0f;

    std::vector<float> arrayAngleToReward; // ascending thresholds in degrees
    engine::Ref<engine::GameObject> objSliderBG;
    std::vector<engine::Ref<PassRewardItem>> arrayPassItem; // left to right
    engine::Ref<engine::GameObject> imgAmountBG;
    engine::Ref<engine::ui::RectTransform> imgArrow;
    KF_FIELDS(RandomRewardItem, arrayAngleToReward, objSliderBG, arrayPassItem, imgAmountBG, imgArrow)

    // Raised whenever `Multi` changes; the win screen rewrites its multiplier texts on it.
    inline static GameEvent<> EventUpdateRewardText{"EventUpdateRewardText"};

    RewardData mCurrentReward;
    int Multi = 0;

    void SetData(const RewardData& rewardData) { mCurrentReward = rewardData; }
    void UpdateUI();
    void PlayAnim();
    void Pause();
    void Play();
    // Grants the kept reward (coins x multip, anything else x 1) through the reward hub and its popup.
    void AddRewards(const std::string& reason, const std::string& local, int multip, bool havePopup,
                    KFramework::UIAction callback);
    void UpdateAdsAmount(engine::ui::Text* pricetext, KFramework::LocalizedText* xRewardText) const;
    // The sector (threshold index) for an angle, -1 when it is at or above every threshold.
    int SectorOf(float angle) const;
    // Selects the segment of a sector: highlight, Multi, the text event.
    void SelectSector(int sector);
    int Sector() const { return mSector; }

private:
    void OnArrowStep();
    int mSector = 0;
};
