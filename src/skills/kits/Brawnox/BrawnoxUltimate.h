#pragma once
// Brawnox's ultimate: one phase whose move events run the hero forward until body contact, whose hit-data
// events cast the box sized per hit event, and whose spawn event shows a prop in front of the hero that
// strikes on a clock with the hit events left. The fighter is released when the phase ends; the object
// itself ends 2 s after the prop shows (or at the end check). Its end reloads the ultimate state only while
// the release has not run yet, so it never cuts a later ultimate of the same pool.
#include "skills/kits/common/BaseKitSkill.h"

class BrawnoxUltimate : public BaseKitSkill {
public:
    static constexpr float PropTimeLimit = 2.0f;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckHitData() override;
    void EventCheckSpawnBullet() override;
    void EventCheckMoveBullet() override;
    void EventCheckStopBullet() override;
    void EventCheckPlaySound() override;

    bool Released() const { return mReleased; }

protected:
    void OnOwnerStopped() override;
    void FrameWork() override;

private:
    void Release();
    // The box oriented, placed and sized by the current hit event, then cast.
    void CastSized();
    bool mReleased = false;
};
