/*
 * Holds the standing pose and turns player or computer input into the next state. Each check
 * returns once it has acted, so one call makes at most one change.
 */
#include "fight/states/CharacterIdleState.h"

#include "fight/character/BaseCharacter.h"
#include "fight/character/Controller.h"
#include "fight/character/FighterPhysicController.h"
#include "fight/states/CharacterAtkComboState.h"
#include "fight/states/CharacterBlockState.h"
#include "fight/states/SkillEntryRules.h"

void CharacterIdleState::EnterState() {
    _parent->UpdateFacingEnemy();
    // Clears a wall-push flag left from an earlier blow, which the hit reaction would otherwise
    // read as a reason to switch clips.
    if (_parent->physicHandler) _parent->physicHandler->canForceOnWall = false;
    _parent->CroosFadeAnimation("idle", 0.1f, 0.0f, 0.0f);
}

void CharacterIdleState::ExcuseState() {
    _parent->UpdateFacingEnemy();
    _parent->CheckLayerOfChar();
}

void CharacterIdleState::CheckNextState() {
    BaseCharacter& f = *_parent;
    if (SkillEntryRules::TryUltimate(f)) return;
    if (SkillEntryRules::TryUltimateAds(f)) return;
    // An unaffordable skill returns false, so guard, attack and stick are still read; a refused
    // ultimate ends the decision above.
    if (SkillEntryRules::TryNormalSkill(f)) return;
    const Controller& in = f.Input();
    if (in.blockHold && f.blockState) {
        f.ChangeState(f.blockState.get(), false);
        return;
    }
    if (in.attack && f.AtkComboStep(0)) {
        f.ChangeState(f.AtkComboStep(0), false);
        return;
    }
    // A stick at exactly 0 matches neither branch and the fighter stays idle.
    if (in.moveX < 0.0f) f.ChangeState(f.moveBackwardState.get(), false);
    else if (in.moveX > 0.0f) f.ChangeState(f.moveForwardState.get(), false);
}
