#pragma once
// Zorvex's ultimate: a distance dash with the wall stop, then the strike phase; its spawn event (skipped while
// the owner is hit or parked) shows the prop and arms the hit clock, which casts the circle after the event
// timeline and before the phase clock; in the frame the clock runs out of hit events the phase clock does not
// move. A Hard hit lifts the backdrop while the clock goes on.
#include "skills/kits/common/DashStrikeKit.h"

class ZorvexUltimate : public DashStrikeKit {
public:
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EventCheckSpawnBullet() override;

protected:
    void ResetAllSetting() override;
    void FrameWorkBeforePhaseClock() override;
    void OnDashKitEnd() override;
};
