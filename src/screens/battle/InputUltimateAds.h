#pragma once
// The overlay of the ultimate-by-ad button: always full and active, with the ad icon that the battle screen
// and the battle tutorial switch.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "screens/battle/InputButtonRigBase.h"

class InputUltimateAds : public InputButtonRigBase {
public:
    engine::Ref<engine::ui::Image> ULTIMATEButtonSprite;
    engine::Ref<engine::GameObject> imgAds;
    KF_FIELDS_DERIVED(InputUltimateAds, InputButtonRigBase, ULTIMATEButtonSprite, imgAds)

protected:
    void Awake() override;
    void Update() override;
};
