#pragma once
// The kit that dashes up to the opponent, then strikes (Tarrax's, Zorvex's and Plushor's skills, Tarrax's and
// Zorvex's ultimates): phase 0 is the approach dash of the kit's kind, running from the start and waiting in
// phase 0 until it arrives; on arrival the owner's "run" sound stops and phase 1 starts with the kit's end
// action (EndSkill unless the kit says otherwise). The end stops "run", lets the kit hide what it showed, ends
// and reloads the kit's own state while the owner is still in it.
#include <functional>

#include "skills/kits/common/BaseKitSkill.h"

class DashStrikeKit : public BaseKitSkill {
public:
    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckPlaySound() override { SoundStep(); }

protected:
    virtual DashKind Dash() const { return DashKind::WallStop; }
    // Phase 1's end action.
    virtual std::function<void()> StrikePhaseEnd() { return EndSkillAction(); }
    // In EndSkill, before the object goes back to its pool.
    virtual void OnDashKitEnd() {}
};
