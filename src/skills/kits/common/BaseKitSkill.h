#pragma once
// The base of every hero kit: the standard frame with its hooks, the fields that recur in the kits, and the
// building blocks the kits are made of (approach dashes, carry, hit cast, strike variants, hit clock, prop
// placement, pooled effect spawn, sound step, end routine, early backdrop close). A kit derives from it,
// registers itself (KF_REGISTER_COMPONENT) and is named only by its template: the component registry finds
// it by type name.
//
// The standard frame, once per frame while the object is active (Update):
//   OnFrameBegin();
//   end check: owner hit (14), parked or knocked out (0), or gone: EndSkill(), then OnOwnerStopped()
//              (by default the reload message to the kit's own state: an ultimate's backdrop closes);
//   FrameWork();                      the kit's own casts and clocks
//   event timeline, then its clock += frame time;
//   FrameWorkBeforePhaseClock();      a clock that runs after the timeline
//   phase clock += frame time, then RunningAnim();
//   FrameWorkAfterTimeline();
// Any hook may call AbortFrame() to skip the rest of this frame. The frame goes on after an end in the end
// check, on the now pooled object: a hidden prop casts nothing and a pooled object starts no routine.
// Each physics step while mCanMoving is set: OnMoving().
//
// Blocks that read a phase's arrays go through BaseSkill's checked accessors: past the end they do nothing;
// a clock or carry armed from an empty phase stays unarmed (logged).
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/tables/HitEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "fight/states/StateID.h"
#include "skills/BaseSkill.h"

class BaseEffect;

// How a kit casts: which shape, and how it is placed first.
enum class KitCastShape { Box, Circle };
struct KitCastOptions {
    KitCastShape shape = KitCastShape::Box;
    bool orient = true;     // orient the shape to the facing before placing it
    bool place = true;      // place it at the owner plus the event's local position (false: where it is)
    bool shapedBox = false; // the box takes the event's local rotation and size
    bool eventSize = false; // the box takes the event's size only
};

class BaseKitSkill : public BaseSkill {
public:
    // ---- template fields that recur in the kits ----
    ProjectileData projectileData;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Ref<engine::CircleCollider2D> circleCollider2D;
    float plusDistanceToStarSkill = 0.0f;
    float charMoveSpeed = 0.0f;

    KF_FIELDS_DERIVED(BaseKitSkill, BaseSkill, projectileData, boxCollider2D, circleCollider2D, plusDistanceToStarSkill,
                      charMoveSpeed)

    // ---- run-time fields that recur in the kits ----
    engine::Ref<engine::GameObject> mCurrentBullet; // the prop in use (projectileData's, unless a kit sets it)
    HitEvent mCurrentHitEvent;                       // kept from the last use until a new one is taken
    bool mHasCurrentHitEvent = false;                // some hit event was ever taken
    glm::vec2 mV2DirectionMove{1.0f, 0.0f};
    bool mCanMoving = false;
    bool mCanHitted = false;
    int32_t mIndexHitted = 0;
    int32_t mIndexSound = 0;
    int32_t mIndexEffect = 0;
    float mDurationCheckHitted = 0.0f;

    // Records the state that started this use, then BaseSkill's start. Kits call it first.
    void StartSkill(BaseCharacter* _owner) override;

    // The state that started this use: NormalSkillStateID, UltimateStateID, or another (a combo step's
    // bullet, which reports to no state).
    StateID KitStateID() const { return mKitStateID; }
    // The standard frame, exposed for the tests' single steps.
    void RunFrame();

    // The owner is in its hit reaction or parked (or gone): the events that need a standing owner skip.
    bool OwnerHitOrParked() const { return OwnerStopped(); }
    // The owner's opponent is knocked out (a released kit has nothing left to strike).
    bool OpponentKnockedOut() const;

    // ---- facing ----
    // +1 when the owner faces right, else -1.
    int FacingSign() const;
    // The owner's root right vector, negated when it faces left.
    glm::vec3 FacingDirection() const;
    void OrientToFacing(engine::GameObject& object) const;

    // ---- approach dash (call from OnMoving) ----
    enum class DashKind {
        WallStop, // distance arrival; ends against a wall while both fighters face the same way
        ViewStop, // distance arrival; ends 0.5 inside the view edge, or at a wall as above
        Contact,  // arrives only on contact (the opponent loses its horizontal speed); ends as ViewStop
    };
    enum class DashResult { Moving, Arrived, Ended };
    // One physics step of the dash. Arrived: mCanMoving is false and the kit runs its arrival (most stop the
    // owner's "run" sound, then StartPhase(1, ...)). Ended: EndSkill ran.
    DashResult ApproachDash(DashKind kind);
    static constexpr float kViewEdgeMargin = 0.5f;

    // ---- hit cast, hit clock, carry ----
    using CastShape = KitCastShape;
    using CastOptions = KitCastOptions;
    // The next hit event of the phase, cast where it belongs; false (nothing done) when none is left.
    bool HitCast(const CastOptions& options = {});
    // Places and casts the shape for the current hit event without taking a new one.
    void CastCurrent(const CastOptions& options);
    // Arms the hit clock from the hit event at mIndexHitted; an empty phase leaves it unarmed (logged).
    bool ArmHitClock();
    enum class ClockResult { Idle, Cast, Stopped };
    // Frame step 2 of a hit clock; `condition` is the kit's own (its prop shown, ...). Stopped: the events
    // ran out and the clock dropped (the kits whose rule says so then call AbortFrame()).
    ClockResult HitClockStep(const CastOptions& options, bool condition = true);
    // Carry: arming reads the hit event at mIndexHitted (an empty phase leaves it unarmed, logged).
    bool ArmCarry();
    // Frame step 2 of a carry: casts circleCollider2D where it rides while the prop shows and is due.
    void CarryCastStep();
    // The carry's strike (from OnHittedOpponent): the standard strike, the next event, the finisher after
    // the last one, and the pause.
    void CarryStrike(BaseCharacter* opponent, const glm::vec3& point);
    // Physics step of a carry: held on contact, finisher at a wall, else the owner runs.
    void CarryPhysicsStep();

    // ---- strike ----
    enum class StrikeVariant { Standard, NoClip, NoReset };
    // The standard strike with mCurrentHitEvent and mV2DirectionMove (NoClip also leaves the reset out).
    void KitStrike(BaseCharacter* opponent, const glm::vec3& point, StrikeVariant variant = StrikeVariant::Standard);
    // A prop's one strike: the phase's first hit event becomes mCurrentHitEvent and strikes; false (nothing
    // done) when the phase has no hit event.
    bool KitStrikeWithFirstHitEvent(BaseCharacter* opponent, const glm::vec3& point);

    // ---- props ----
    // Oriented to the facing, at the owner plus (offset.x x its right x, offset.y), z 0 (offset.z with addZ),
    // shown.
    void PlaceProp(engine::GameObject* prop, const glm::vec3& offset, bool addZ = false) const;
    // Made a child of the owner's first bone whose name starts with `prefix` (case-sensitive, depth first),
    // at that local position and rotation, shown; false (nothing moved) when the owner has no such bone.
    bool PlaceOnBone(engine::GameObject* prop, const std::string& prefix, const glm::vec3& localPos,
                     const glm::vec3& localEuler) const;
    // Back under the skill object (when reparent) and hidden.
    void HideProp(engine::GameObject* prop, bool reparent = true);
    // The first bone of the owner's transform whose name starts with `prefix`, or null.
    engine::GameObject* FindOwnerBone(const std::string& prefix) const;
    // A clash of the thrown prop: the owner spawns the effect of the phase's first hit event at the prop along
    // the kit direction (nothing without the prop or the event).
    void SpawnClashEffectAtProp() const;

    // ---- pooled effects ----
    enum class EffectPlacement {
        Mirrored,    // facing, pos + (offset.x x sign, offset.y, offset.z)
        Plain,       // facing, pos + offset, eulerAngles added
        FixedAngles, // pos + (offset.x x sign, offset.y, offset.z), Euler angles = eulerAngles
    };
    // From the owner's pools by the record's pool name, placed and started; null when the pool is unknown
    // (logged) or holds no effect.
    BaseEffect* SpawnEffect(const glm::vec3& pos, const EffectData& effectData, EffectPlacement placement);

    // ---- sound, end, backdrop ----
    // The owner plays the phase's sound at mIndexSound, which grows; past the last one nothing happens.
    void SoundStep();
    void StopRunSound() const;
    // The reload message to the kit's own state object (the owner may have left it: an ultimate's backdrop
    // still closes).
    void SendReloadToOwnState();
    // The reload message only while the owner is still in the kit's own state (the end routine).
    void ReloadIfStillInOwnState();
    // Release variant of the end check: an opponent left reeling goes back to idle.
    void ReleaseOpponentFromHit();
    // Lifts the coloured backdrop before the end.
    void CloseBackdropEarly() const;
    // Waits `duration` seconds of game time, then ends the skill.
    engine::Routine CheckEndSkill(float duration);
    void StartEndTimer(float duration);

    // ---- phases ----
    // StartPlayAnim with ResetAllSetting as the start action.
    void StartPhase(int index, std::function<void()> endAction);
    std::function<void()> EndSkillAction();
    // Takes mV2DirectionMove from the owner.
    void TakeDirection();
    // Game time (scaled seconds since start).
    static float GameTime();

protected:
    // Zeroes the indices a phase counts (hit events, sounds, effects); kits add their own.
    virtual void ResetAllSetting();
    virtual void OnFrameBegin() {}
    // After EndSkill in the end check; sends the reload message to the kit's own state by default.
    virtual void OnOwnerStopped() { SendReloadToOwnState(); }
    virtual void FrameWork() {}
    virtual void FrameWorkBeforePhaseClock() {}
    virtual void FrameWorkAfterTimeline() {}
    // The carry's finisher: by default the prop is hidden and phase 2 starts with EndSkill as its end.
    virtual void OnCarryFinish();
    void AbortFrame() { mAbortFrame = true; }

    void Update() override;
    void FixedUpdate() override;
    // Takes mCurrentBullet from projectileData (unless set) and hides it.
    void Awake() override;

private:
    bool OwnerStopped() const;
    bool WallSameFacing() const;
    bool PastViewEdge() const;
    engine::GameObject* ShapeObject(CastShape shape) const;

    StateID mKitStateID = StateID::NullStateID;
    bool mAbortFrame = false;
};
