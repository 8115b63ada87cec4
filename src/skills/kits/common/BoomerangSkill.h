#pragma once
// The normal skill of a thrown boomerang prop (Stormund, Vanguardo): the throw (spawn event; skipped, the
// prop hidden, while the owner is hit or parked) places the prop in front of the hero; it flies out past the
// point where the opponent stood at the throw, or until it strikes, then back to the throw point
// (BoomerangFlight, tested by the owner's current facing; a prop exactly on a point waits a step). While shown
// and not yet struck it casts its shape where it stands each frame; its one strike uses the phase's first hit
// event and turns it back at once. Back home the catch phase plays with no start action (the sound index runs
// on) and the skill ends. A kit chooses the cast shape and dresses the prop through the two hooks.
#include "skills/kits/common/BaseKitSkill.h"
#include "skills/kits/common/BoomerangFlight.h"
#include "skills/kits/common/KitTemplateRules.h"

class BoomerangSkill : public BaseKitSkill {
public:
    BoomerangFlight mFlight;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void SpawnHitEffect() override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override { SoundStep(); }

    bool PropShown() const;

    // The template rule both kits share: two phases (the throw, the catch), a hit event in the throw phase,
    // the cast shape's collider and a flight speed.
    static void CheckTemplate(const KitRuleContext& c, const char* shapeRef);

protected:
    explicit BoomerangSkill(CastShape shape) : mShape(shape) {}

    // Before the prop is placed for the throw.
    virtual void BeforeThrow(engine::GameObject& /*prop*/) {}
    // After the throw (returning false) and whenever the prop turns back (true).
    virtual void OnPropHeading(engine::GameObject& /*prop*/, bool /*returning*/) {}

    void FrameWork() override;
    void FixedUpdate() override;

private:
    void PropHeading(bool returning);
    CastShape mShape;
};
