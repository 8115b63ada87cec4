#pragma once
// The popup at the end of the tutorial's second phase ("Popup/DoneTutorialBattlePopup"): it continues by
// itself 1.5 s (game time) after it opens, or at its button. It closes once per opening, whichever comes
// first, plays its close transition and only then runs the continuation it was pushed with (element 0).
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

class DoneTutorialBattlePopup : public KFramework::BaseUIMenu {
public:
    KFramework::OpenOrHideByAnimator eventAnimMenu;
    engine::Ref<engine::ui::Button> buttonContinue;
    KF_FIELDS_DERIVED(DoneTutorialBattlePopup, KFramework::BaseUIMenu, eventAnimMenu, buttonContinue)

    static constexpr double AutoContinueSeconds = 1.5;

    KFramework::UIAction mAction;
    bool mIsPop = false;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void OnContinue();

protected:
    void Awake() override;

private:
    engine::Routine CR_AutoContinue();
    engine::RoutineHandle mAuto;
};
