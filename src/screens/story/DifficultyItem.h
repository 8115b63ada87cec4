#pragma once
// One difficulty in the difficulty popup (or, with isPopupSetting, in the settings popup): its animator shows
// "Selected" while its difficulty is the current one and "Normal" otherwise. A tap stores its difficulty for
// the current game mode at once and re-marks the popup it sits in; it leaves the opponents' strength alone.
#include <string>

#include "data/record/RecordEnums.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/ui/BaseUIComp.h"

class DifficultyItem : public KFramework::BaseUIComp {
public:
    inline static const std::string StateSelected = "Selected";
    inline static const std::string StateNormal = "Normal";

    GameDifficult difficult = GameDifficult::EASY;
    bool isPopupSetting = false;
    engine::Ref<engine::Animator> animator;
    KF_FIELDS(DifficultyItem, difficult, isPopupSetting, animator)

    void UpdateUI(GameDifficult currentDifficult);
    void SetActive();
    void SetUnActive();
    void OnClick();

protected:
    void Awake() override;
};
