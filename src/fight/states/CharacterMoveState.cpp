/*
 * Moves the fighter on physics steps and picks clip, sound and speed by whether the walk closes in
 * on the opponent or backs away. The per-frame update refreshes the facing, which the physics step
 * then reads. Input checks leave for a skill, guard, attack, idle or the opposite walk.
 */
#include "fight/states/CharacterMoveState.h"

#include "data/record/GlobalInfo.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/Controller.h"
#include "fight/character/FighterPhysicController.h"
#include "fight/states/CharacterAtkComboState.h"
#include "fight/states/CharacterBlockState.h"
#include "fight/states/SkillEntryRules.h"
#include "framework/audio/AudioHandle.h"

// Direction and facing must agree: -1 while facing left compares false with false and gives true.
bool CharacterMoveState::TowardOpponent() const { return (mSign > 0.0f) == _parent->isFacingRight; }

// Starting equal to the facing makes the first physics step choose a clip and sound.
void CharacterMoveState::EnterState() { mTurnPlaySound = _parent->isFacingRight; }

void CharacterMoveState::ExcuseState() {
    _parent->UpdateFacingEnemy();
    _parent->CheckLayerOfChar();
}

void CharacterMoveState::FixedExcuseState() {
    BaseCharacter& f = *_parent;
    const bool toward = TowardOpponent();
    if (mTurnPlaySound == f.isFacingRight) {
        KFramework::AudioHandle* audio = f.audioHandle.Get();
        if (toward) {
            f.CroosFadeAnimation("move_forward", 0.1f, 0.0f, 0.0f);
            if (audio) {
                audio->PlaySound("run");
                audio->StopSound("walk");
            }
        } else {
            f.CroosFadeAnimation("move_backward", 0.1f, 0.0f, 0.0f);
            if (audio) {
                audio->PlaySound("walk");
                audio->StopSound("run");
            }
        }
        // After the flip the flag differs from the facing, so the clip is not restarted each step.
        // Facing right, it goes from true to false and matches again only once the fighter faces
        // left.
        mTurnPlaySound = !mTurnPlaySound;
    }
    // Only the obstacle ahead blocks: the opponent when closing in, the wall when backing away.
    // The clip goes on while the body stands still.
    if (toward ? f.isHitOpponent() : f.isHitWall()) return;
    float speed = 0.0f;
    if (toward) speed = f.powerInfo->moveSpd.x;
    else speed = GlobalInfo::canShowBigBoss ? f.powerInfo->backSpd.y : f.powerInfo->backSpd.x;
    if (f.physicHandler) f.physicHandler->OnMove(f.BodyTransform().Right() * mSign, speed);
}

void CharacterMoveState::CheckNextState() {
    BaseCharacter& f = *_parent;
    const Controller& in = f.Input();
    // On the ground a pressed ultimate ends the decision even if refused. In the air the press is
    // passed over and the later checks still run.
    if (in.ultimate && f.isGround()) {
        SkillEntryRules::TryUltimate(f);
        return;
    }
    if (SkillEntryRules::TryUltimateAds(f)) return;
    if (f.isGround() && SkillEntryRules::TryNormalSkill(f)) return;
    if (in.blockHold && f.isGround() && f.blockState) {
        f.ChangeState(f.blockState.get(), false);
        return;
    }
    if (in.attack && f.AtkComboStep(0)) {
        f.ChangeState(f.AtkComboStep(0), false);
        return;
    }
    // Reversing the stick goes straight to the opposite walk, without passing through idle.
    if (in.moveX == 0.0f) f.ChangeState(f.idleState.get(), false);
    else if (mSign > 0.0f && in.moveX < 0.0f) f.ChangeState(f.moveBackwardState.get(), false);
    else if (mSign < 0.0f && in.moveX > 0.0f) f.ChangeState(f.moveForwardState.get(), false);
}

// Both loops are stopped because a change of facing may have switched from one to the other.
void CharacterMoveState::ExitState() {
    if (KFramework::AudioHandle* audio = _parent->audioHandle.Get()) {
        audio->StopSound("walk");
        audio->StopSound("run");
    }
}
