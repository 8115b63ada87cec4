#pragma once
// Stand-in kit for the heroes whose own kits are not built yet (their generated templates name it): a
// started skill plays its first phase on its owner (the phase's state, else "skil_01" or "ultimate_01") for
// that clip's length (1 s without one) and then reports its end to the owner's skill state; a bullet plays
// nothing for 0.5 s and reports nothing. It deals no damage. An owner struck or parked ends it without a
// report. It says so in the log once per battle.
#include "skills/BaseSkill.h"

class StandInKit : public BaseSkill {
public:
    static constexpr float kBulletLife = 0.5f;
    static constexpr float kFallbackPhase = 1.0f;

    void StartSkill(BaseCharacter* _owner) override;
    void EndSkill() override;

    // Seconds the stand-in runs for this use; 0 before a start.
    float PhaseDuration() const { return mDuration; }

protected:
    void Update() override;

private:
    int mStartState = -1; // the owner's state at the start: 8 or 10 report their end
    float mDuration = 0.0f;
    float mRunDeltaTime = 0.0f;
};
