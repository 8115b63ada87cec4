#include "fight/character/PlayerControl.h"

#include "data/record/GlobalInfo.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/PlayerInputManager.h"

KF_REGISTER_COMPONENT(PlayerControl)

void PlayerControl::InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdle,
                                std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power) {
    BaseCharacter::InitFighter(id, linkCharacterWeaponPart, nameAnimIdle, std::move(anim), std::move(power));
    inputCtr = std::make_unique<PlayerInputManager>(this);
    // The look is the run's build (the tutorial's or the trial's); the numbers are the saved build's.
    if (std::shared_ptr<CharacterPartsSave> build = GlobalInfo::GetCharacterPartsSave())
        DressWith(*build, build->isWeaponPart, false);
    UpdateValueHPAndMpInit();
}
