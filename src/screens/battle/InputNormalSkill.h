#pragma once
// The energy overlay of the normal-skill (KI) button: fill towards the cost, then the active icon.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "screens/battle/InputButtonRigBase.h"

class InputNormalSkill : public InputButtonRigBase {
public:
    engine::Ref<engine::ui::Image> KIButtonSprite; // the touch button's own image under the overlay
    KF_FIELDS_DERIVED(InputNormalSkill, InputButtonRigBase, KIButtonSprite)

    void UpdateUI(float currentCharacterMp, float costValue, bool isCurrentMpBar) override;

protected:
    void Update() override;
};
