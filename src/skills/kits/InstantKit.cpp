/*
 * Provides kits that start and end within one call: StartSkill runs the base start and then
 * EndSkill, which sends a reload to the state the owner was in.
 */
#include "skills/kits/InstantKit.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"

KF_REGISTER_COMPONENT(ViridorSkill)
KF_REGISTER_COMPONENT(ViridorUltimate)
KF_REGISTER_COMPONENT(SiegewrightSkill)
KF_REGISTER_COMPONENT(SiegewrightUltimate)
KF_REGISTER_COMPONENT(StretchoSkill)
KF_REGISTER_COMPONENT(StretchoUltimate)
KF_REGISTER_COMPONENT(GrinnerSkill)
KF_REGISTER_COMPONENT(GrinnerUltimate)

void InstantKit::StartSkill(BaseCharacter* _owner) {
    // Recorded before the base start; without an owner it is NullStateID, which matches neither
    // reload branch.
    mKitStateID = _owner ? _owner->stateID() : StateID::NullStateID;
    BaseSkill::StartSkill(_owner);
    EndSkill();
}

void InstantKit::EndSkill() {
    if (!IsRunning()) return;
    BaseSkill::EndSkill();
    BaseCharacter* o = owner.Get();
    // An owner that has meanwhile moved to another state gets no reload, as it would go to a state
    // already left.
    if (o == nullptr || !skillReloadParam || o->stateID() != mKitStateID) return;
    if (mKitStateID == StateID::NormalSkillStateID && o->normalSkillState)
        o->normalSkillState->ReloadState(skillReloadParam.get());
    else if (mKitStateID == StateID::UltimateStateID && o->ultimateState)
        o->ultimateState->ReloadState(skillReloadParam.get());
}
