#pragma once
// The booster popup ("Popup/BoosterPopup"), opened 0.25 s into every fight but the first tutorial fight.
// Three of the four boosters are offered in random slots, each taken for free (a one-time offer), from the
// owned stock, or for a rewarded ad; a taken booster is switched on for this battle. It also draws this
// fight's HP and damage booster strengths. Continue, the back key, or taking all three (1.5 s later) close it;
// it closes once per opening, and only then runs the callback it was pushed with (element 0).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "screens/battle/BoosterItem.h"

namespace engine {
class Random;
}

class BoosterPopup : public KFramework::BaseUIMenu {
public:
    KFramework::OpenOrHideByAnimator eventAnimMenu;
    engine::Ref<engine::ui::Button> buttonContinue;
    std::vector<engine::Ref<engine::ui::RectTransform>> arrayParentBooster;
    std::vector<engine::Ref<BoosterItem>> arrayBoosters;
    KF_FIELDS_DERIVED(BoosterPopup, KFramework::BaseUIMenu, eventAnimMenu, buttonContinue, arrayParentBooster, arrayBoosters)

    static constexpr double AutoCloseSeconds = 1.5;

    std::vector<engine::Ref<BoosterItem>> mListBooster;
    KFramework::UIAction mAction;

    // An index into a strength list of length L: drawn from -1 to L - 1 and clamped, so the first entry is
    // twice as likely as each other one. An empty list gives 0 (and a warning).
    static int DrawStrengthIndex(int length, engine::Random& random);

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void OnBooster(BoosterItem* item);
    void OnRewardBooster(BoosterItem* item);
    void OnNoThanks();
    void HandleSafeChoice() override;
    bool IsClosing() const { return mClosing; }

protected:
    void Awake() override;

private:
    void OnCardClick(BoosterItem* item);
    engine::Routine CR_AutoClose();

    bool mClosing = false;
    engine::RoutineHandle mAutoClose;
};
