#include "fight/character/NpcControl.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/ai/AIControl.h"
#include "fight/character/Controller.h"

KF_REGISTER_COMPONENT(NpcControl)

void NpcControl::Awake() {
    BaseCharacter::Awake();
    if (!aiControl) aiControl.Reset(GetComponent<AIControl>());
}

void NpcControl::InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdle,
                             std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power) {
    BaseCharacter::InitFighter(id, linkCharacterWeaponPart, nameAnimIdle, std::move(anim), std::move(power));
    inputCtr = std::make_unique<Controller>();
    GameData* record = GameData::I();
    if (record && record->CurrentEnemy()) {
        CharacterPartsSave& build = *record->CurrentEnemy();
        DressWith(build, build.isWeaponPart, GlobalInfo::canShowEffectBoss());
    }
    UpdateValueHPAndMpInit();
}

bool* NpcControl::ForceFlag(bool ultimate) {
    AIControl* ai = aiControl.Get();
    if (ai == nullptr) return nullptr;
    return ultimate ? &ai->canForceUltimateMove : &ai->canForceSkillMove;
}
