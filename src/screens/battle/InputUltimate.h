#pragma once
// The energy overlay of the ultimate button: fill towards the cost, then the active icon.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "screens/battle/InputButtonRigBase.h"

class InputUltimate : public InputButtonRigBase {
public:
    engine::Ref<engine::ui::Image> ULTIMATEButtonSprite; // the touch button's own image under the overlay
    KF_FIELDS_DERIVED(InputUltimate, InputButtonRigBase, ULTIMATEButtonSprite)

    void UpdateUI(float currentCharacterMp, float costValue, bool isCurrentMpBar) override;

protected:
    void Update() override;
};
