#pragma once
// The difficulty popup ("Popup/DifficultPopup") the hub's return chain opens once the third story level is
// won: the three difficulties, MEDIUM marked when it opens. Every tap is saved at once; confirming closes it
// and opens the settings popup with the hub's action (element 0), which runs when that one closes.
#include <string>
#include <vector>

#include "data/record/RecordEnums.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "screens/story/DifficultyItem.h"

class DifficultPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/DifficultPopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    std::vector<engine::Ref<DifficultyItem>> ButtonDifficult;
    engine::Ref<engine::ui::Button> buttonConfirm;
    KF_FIELDS_DERIVED(DifficultPopup, KFramework::BaseUIMenu, eventAnimator, ButtonDifficult, buttonConfirm)

    KFramework::UIAction mAction;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    // Marks every item against the current game mode's saved difficulty.
    void UpdateDifficultUI();
    void OnConfirm();

protected:
    void Awake() override;

private:
    void Mark(GameDifficult difficult);
    bool mConfirming = false;
};
