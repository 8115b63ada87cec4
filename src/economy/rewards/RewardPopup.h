#pragma once
// "Popup/RewardPopup": what the reward hub has just granted, one slot per reward (a list longer than the
// slots is granted in full but shows only the first ones). Coins fly to the coin counter from the slots. It
// continues by itself after 1.5 s of game time, or on the continue button or the back key, once per
// showing: the close transition, then the popup closes and the callback runs.
#include <string>
#include <vector>

#include "data/record/RewardData.h"
#include "economy/rewards/RewardItemPopupInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

class RewardPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/RewardPopup";
    static constexpr float AutoContinueSeconds = 1.5f;

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::GameObject> textTitle;
    engine::Ref<engine::GameObject> textContinue;
    engine::Ref<engine::ui::Button> buttonContinue;
    std::vector<engine::Ref<RewardItemPopupInfo>> arrayRewardItemPopupInfo;
    // Where the coins spring from when two or three areas show (between the slots).
    engine::Ref<engine::ui::RectTransform> coinStartTwoAreas;
    engine::Ref<engine::ui::RectTransform> coinStartThreeAreas;
    KF_FIELDS_DERIVED(RewardPopup, KFramework::BaseUIMenu, eventAnimator, textTitle, textContinue, buttonContinue,
                      arrayRewardItemPopupInfo, coinStartTwoAreas, coinStartThreeAreas)

    // [rewards (std::vector<RewardData>), callback (UIAction)], or nothing.
    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void OnContinue();
    void HandleSafeChoice() override { OnContinue(); }

    // The areas counted by the last UpdateUI.
    int AreaCount() const { return mAreas; }
    bool IsClosing() const { return _isPop; }

protected:
    void Awake() override;

private:
    engine::Routine CRAutoContinue();

    KFramework::UIAction _action;
    bool _isPop = false;
    int mAreas = 0;
    engine::RoutineHandle mAuto;
};
