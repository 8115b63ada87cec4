#pragma once
// The ultimate that runs at the opponent until it touches it, then strikes in place: phase 0 is the contact
// dash (0.5 inside the view edge, or a wall while both fighters face the same way, ends it without a strike);
// on contact the opponent loses its horizontal speed and phase 1 starts with EndSkill as its end. Each
// hit-data event of phase 1 casts the circle (oriented to the facing once at the start, placed at each cast)
// and strikes without clip stun and without restarting the victim's reaction; a Hard hit lifts the backdrop.
// From the end of the dash on, any physics step in which both fighters face the same way ends the kit. The
// end check uses the release variant (an opponent left reeling goes back to idle).
//
// A kit derives from it and chooses with StrikerOptions what its Part adds: the "run" sound stopped on
// arrival and at the end, the arrival effect (phase 1's effect record 0 at the owner), an effect after each
// cast (the current phase's record 1), an enlarged body collider for the whole use.
#include <glm/vec2.hpp>

#include "skills/kits/common/BaseKitSkill.h"

class ContactDashStriker : public BaseKitSkill {
public:
    struct StrikerOptions {
        bool stopRunSound = true;    // on arrival and in EndSkill
        bool arrivalEffect = true;   // phase 1's effect record 0 at the owner on arrival
        bool effectPerCast = true;   // the current phase's effect record 1 at the owner after each cast
        bool dashAtStart = true;     // the dash runs from the start (else a kit's event arms it)
        bool sameFacingEnds = true;  // after the dash, facing the same way ends the kit
    };

    void StartSkill(BaseCharacter* _owner) override;
    void EndSkill() override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EventCheckHitData() override;

    // True from the arrival to the end of the use.
    bool DashOver() const { return mDashOver; }

protected:
    // The kit's choices; read at each use.
    virtual StrikerOptions Options() const { return {}; }
    // The body collider's size for the whole use, or null to leave it.
    virtual const glm::vec2* ExpandedBodySize() const { return nullptr; }
    // After the arrival's own work (phase 1 started, the arrival effect shown).
    virtual void OnArrived() {}
    // In EndSkill, before the object goes back to its pool: the kit hides what it showed.
    virtual void OnStrikerEnd() {}
    void OnOwnerStopped() override;
    void FixedUpdate() override;

private:
    bool mDashOver = false;
    bool mBodyExpanded = false;
};
