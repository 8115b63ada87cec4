#pragma once
// One difficulty choice: shows its outline while its difficulty is the current game mode's, and on a click
// stores it for that mode, refreshes the settings popup it sits in and retunes the opponent strength.
#include "data/record/RecordEnums.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/ui/BaseUIComp.h"

class DifficultyButton : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> outline;
    GameDifficult difficult = GameDifficult::EASY;
    KF_FIELDS(DifficultyButton, outline, difficult)

    // The outline shows exactly when this button's difficulty is the given one.
    void UpdateUI(GameDifficult current);
    void SetActive() { if (outline) outline->SetActive(true); }
    void SetUnActive() { if (outline) outline->SetActive(false); }
    void OnClick();

protected:
    void Awake() override;
};
