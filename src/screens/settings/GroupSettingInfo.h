#pragma once
// The three saved switches (music, sound effects, vibration). The settings popup and the pause popup each
// hold one; both write the same fields of the player record, which marks itself changed on every write.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/ButtonChangeSprite.h"

class GroupSettingInfo : public KFramework::BaseUIComp {
public:
    engine::Ref<KFramework::ButtonChangeSprite> buttonMusic;
    engine::Ref<KFramework::ButtonChangeSprite> buttonSound;
    engine::Ref<KFramework::ButtonChangeSprite> buttonVibration;
    KF_FIELDS(GroupSettingInfo, buttonMusic, buttonSound, buttonVibration)

    // Shows the saved settings on the switches, without animation.
    void UpdateUI();

    void OnMusicToggle();
    void OnSoundToggle();
    void OnVibrationToggle();

protected:
    void Awake() override;
};
