/*
 * Chains a dash and a strike: phase 0 has no end action, so only the dash's arrival in OnMoving
 * moves the kit on to phase 1.
 */
#include "skills/kits/common/DashStrikeKit.h"

void DashStrikeKit::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    StartPhase(0, nullptr);
    mCanMoving = true;
}

void DashStrikeKit::OnMoving() {
    // Any other result leaves phase 0 as it is.
    if (ApproachDash(Dash()) != DashResult::Arrived) return;
    StopRunSound();
    StartPhase(1, StrikePhaseEnd());
}

void DashStrikeKit::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
}

void DashStrikeKit::EndSkill() {
    if (!IsRunning()) return;
    StopRunSound();
    mCanMoving = false;
    OnDashKitEnd();
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
