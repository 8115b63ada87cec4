#pragma once
// The normal skill that fires a volley: each spawn event launches the next shot of the kit's list (at most as
// many as it holds; a spawn past the list does nothing, logged); every frame each shot in flight moves (in
// frame time) and casts, in list order. The shots share the phase's hit events: a strike takes the next one,
// and a shot that meets the opponent when none is left flies on. A clash shows the owner's hit effect of the
// hit event at the shared index. The fighter is released when the phase ends; the skill ends then if no shot
// flies, when the last shot of the list leaves the view (earlier ones vanish with it), or once no shot is left
// in flight after the release, whatever removed the last.
#include "skills/kits/common/BaseKitSkill.h"
#include "skills/kits/common/VolleyShotData.h"

class VolleySkill : public BaseKitSkill {
public:
    int32_t mIndexProjectile = 0;

    void StartSkill(BaseCharacter* _owner) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override;

    void ActionOnHittedOpponent(BaseCharacter* fighter, const glm::vec3& point, VolleyShotData& shot);
    void ActionSpawnHitEffect(const glm::vec3& point);

    // The phase has ended and the fighter is free.
    bool Released() const { return mReleased; }
    bool AnyShotInFlight();

protected:
    virtual int ShotCount() const = 0;
    virtual VolleyShotData& Shot(int index) = 0;
    // Launched from the owner along the facing.
    virtual void LaunchShot(VolleyShotData& shot);
    // The kit direction.
    virtual glm::vec3 FlightDirection(const VolleyShotData& shot) const;
    virtual void OnVolleyStart() {}
    // At the phase end, before the fighter is released.
    virtual void OnRelease() {}
    // In EndSkill, before the object goes back to its pool.
    virtual void OnVolleyEnd() {}

    void ResetAllSetting() override;
    void Awake() override;
    void FrameWork() override;

private:
    void EndOfVolleyPhase();
    void EndWhenVolleyOver();
    bool mReleased = false;
};
