#pragma once
// The spin offer: ten prize slots on a strip that slides under a fixed arrow, aimed at a slot drawn by the
// offer's percents; the slot nearest the arrow when it stops is the prize. The free spin comes on alternate
// showings, further spins cost a rewarded ad; a part won is not offered again in the same showing.
#include <string>
#include <vector>

#include "economy/offers/BaseOfferUI.h"
#include "economy/offers/SpinItem.h"
#include "economy/rewards/Reward_Group.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class Offer_Reward1 : public BaseOfferUI {
public:
    static constexpr float SpinSeconds = 3.0f;
    static constexpr int Turns = 5;

    engine::Ref<engine::ui::Button> buttonSpin;
    engine::Ref<engine::ui::Button> buttonSpinAds;
    std::vector<engine::Ref<SpinItem>> items;
    engine::Ref<engine::ui::RectTransform> spinArrow;
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::RectTransform> limitLeft;
    engine::Ref<Reward_Group> best;
    engine::Ref<engine::ClipPlayer> animation;
    float space = 0.0f; // the slots' spacing
    std::string animName;
    float slotY = -137.0f;
    KF_FIELDS_DERIVED(Offer_Reward1, BaseOfferUI, buttonSpin, buttonSpinAds, items, spinArrow, content, limitLeft, best,
                      animation, space, animName, slotY)

    bool isRunning = false;
    engine::Ref<SpinItem> last;
    int mSpinCounter = 0;
    engine::Ref<engine::ui::RectTransform> lookAtTarget;
    LevelOfferInfo* offer = nullptr;
    int LastTarget() const { return mLastTarget; }

    void InitData(LevelOfferInfo& offer) override;
    void OnCloseClick() override;
    void ShowAnim();
    void OnFreeSpin();
    void OnAdsSpin();
    // The slot a roll picks: the first whose cumulative percent is above the roll, else the uniform draw.
    static int PickTarget(const std::vector<float>& cumulative, int uniform, int roll);
    // The slots in play (one per item, at most one per slot).
    int SlotCount() const { return mSlots; }
    // The prize the panel shows as its best (the first part, else the smallest coins), or null.
    const OfferRewardInfoItem* BestPrize() const { return mBest.rewards.empty() ? nullptr : &mBest.rewards[0]; }
    // Where a point is on screen (world = screen for the UI).
    static glm::vec2 ScreenPoint(const engine::ui::RectTransform* rect);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine CRSpin();
    void PlaceSlots();
    void ChooseBest();
    void OnSpinStep(float turn);
    SpinItem* NearestToArrow() const;
    bool AdButtonShown() const;
    std::vector<int> WheelPartIds() const;

    OfferRewardInfo mBest;
    int mSlots = 0;
    int mLastTarget = -1;
};
