#pragma once
// Growlo's normal skill: one phase whose end only releases the fighter (its state's reload: idle). Its spawn
// event sets the prop down in front of the hero, arms the hit clock and starts the 2 s end wait; the clock
// casts the box (the event's size, not its rotation) at the owner's current position while the prop shows,
// so the strikes follow the owner while the prop stays; in the frame it runs out nothing more of the frame
// runs. It ends 2 s after the prop, by the end check, or once released when the opponent is knocked out; its end
// does not reload.
#include "skills/kits/common/BaseKitSkill.h"

class GrowloSkill : public BaseKitSkill {
public:
    static constexpr float kLifeAfterProp = 2.0f;

    void StartSkill(BaseCharacter* _owner) override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override { SoundStep(); }

    // The phase has ended and the fighter is free.
    bool Released() const { return mReleased; }

protected:
    void FrameWork() override;

private:
    bool mReleased = false;
};
