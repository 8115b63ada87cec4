/*
 * Wraps two steps of the inherited throw: items are hidden after its start, and a knockout is
 * tested before its frame.
 */
#include "skills/kits/Gubbin/GubbinSkill.h"

#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/OwnerItems.h"

void GubbinSkill::StartSkill(BaseCharacter* _owner) {
    CorvinSkill::StartSkill(_owner);
    // A start that did not take leaves the items alone.
    if (IsRunning()) OwnerItems::Show(owner.Get(), false);
}

void GubbinSkill::FrameWork() {
    BaseCharacter* o = owner.Get();
    if (o && o->stateID() != StateID::NormalSkillStateID && OpponentKnockedOut()) {
        EndSkill();
        return;
    }
    CorvinSkill::FrameWork();
}
