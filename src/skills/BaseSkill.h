#pragma once
// A pooled skill object: one template per hero move, spawned by a fighter's normal-skill state (8), its
// in-fight ultimate state (10), or a bullet move's combo step (one per bullet). BaseSkill owns what every kit
// shares: binding to the owner, the skill's layer and target mask, animation phases played on the owner
// with a timed event list (at most one event per call) dispatched to nine handlers, turning a cast's sorted
// hits into at most one strike or one clash, the standard strike, and the end (back to the pool, then the
// reload message to the owner's state, which a kit sends).
//
// Pooled copies keep their field values between uses: the pool name, the reload message, each phase's
// stored end action and its computed duration outlive reuse. The per-frame drive belongs to the kits
// (kits/common/BaseKitSkill.h); BaseSkill itself runs no frame work.
//
// Indexed reads of a phase's arrays go through the checked accessors below: an index outside the array
// gives null, and the action that wanted it does nothing (logged).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/tables/EffectData.h"
#include "data/tables/HitEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/physics/RaycastHit2D.h"
#include "framework/pool/PooledObject.h"
#include "skills/ReloadStateParam.h"

class BaseCharacter;
class AIControl;

enum class enumActionSkill : int32_t {
    None = -1,
    eventCheckHitData = 0,
    eventCheckMultipleHitData = 1,
    eventCheckSpawnBullet = 2,
    eventCheckMoveBullet = 3,
    eventCheckMoveJump = 4,
    eventCheckStopBullet = 5,
    eventCheckPlaySound = 6,
    eventCheckSpawnEffect = 7,
    eventCheckDespawnObj = 8,
};

// One timed event of a phase.
struct EventActionSkill {
    std::vector<enumActionSkill> arrayEnumActionSkill;
    float durationAction = 0.0f; // seconds from the phase start

    KF_FIELDS(EventActionSkill, arrayEnumActionSkill, durationAction)
};

// One animation phase of a skill.
struct AnimationInfo {
    std::string nameAnim;         // fills the owner's slot for this phase at battle load
    std::string nameAnimOriginal; // its length times the phase; empty: the phase plays no clip
    std::string nameAnimBase;     // the owner's state played
    float durationAnim = 0.0f;    // 0 or less: the clip's length plus plusDurationAnim, written back on first use
    float plusDurationAnim = 0.0f;
    std::vector<EventActionSkill> arrayEventAction;
    std::vector<HitEvent> arrayHitEvents;
    std::vector<EffectData> arrayEffectDatas;
    std::vector<std::string> arrayNameSound;
    // Not in the template: the end action stored on the phase's first start, kept for the copy's life.
    std::function<void()> endAction;

    KF_FIELDS(AnimationInfo, nameAnim, nameAnimOriginal, nameAnimBase, durationAnim, plusDurationAnim,
              arrayEventAction, arrayHitEvents, arrayEffectDatas, arrayNameSound)
};

// A kit's prop inside the skill template: where it shows (x along its facing) and how fast it travels.
struct ProjectileData {
    engine::Ref<engine::GameObject> propObject;
    glm::vec3 offset{0.0f};
    float moveSpeed = 0.0f;

    KF_FIELDS(ProjectileData, propObject, offset, moveSpeed)
};

// An effect object inside the skill template, shown at a time and an offset.
struct EffectUltimateData {
    engine::Ref<engine::GameObject> propObject;
    glm::vec3 offset{0.0f};
    float timeCreate = 0.0f;
    float durationNextAction = 0.0f;

    KF_FIELDS(EffectUltimateData, propObject, offset, timeCreate, durationNextAction)
};

struct EffectSkillData {
    engine::Ref<engine::GameObject> propObject;

    KF_FIELDS(EffectSkillData, propObject)
};

class BaseSkill : public KFramework::PooledObject {
public:
    static constexpr int kMaxPhases = 3;

    // ---- fields ----
    uint32_t targetMask = 0;
    engine::Ref<BaseCharacter> owner;
    std::vector<AnimationInfo> listAnimationInfo;
    AnimationInfo* _currentAnimInfo = nullptr; // the phase now running; null before the first
    bool _canPlayAnim = false;
    float _runDeltaTime = 0.0f;
    glm::vec4 colorUltimate{0.0f, 0.0f, 0.0f, 0.6f};
    std::string namePoolObject;
    std::shared_ptr<SkillReloadParam> skillReloadParam;
    bool _canCheckEventAction = false;
    int32_t _indexAction = 0;
    float _runDeltaTimeAction = 0.0f;

    KF_FIELDS(BaseSkill, listAnimationInfo, colorUltimate)

    // ---- the protocol ----
    // Binds the owner (facing its opponent), fixes the pool name and reload message on the first start, sets
    // the layer (on the object and every descendant) and the target mask; a computer fighter's ultimate
    // clears the AI's canUseUltimateMove.
    virtual void StartSkill(BaseCharacter* _owner);
    // Puts an object (and its descendants) on the owner's side's skill layer; the target mask that goes with
    // it: the other side's skills, the opponent and the run state's layerNoneCharacter.
    static uint32_t ApplySkillLayer(engine::GameObject& object, const BaseCharacter& owner);
    // Starts phase indexAnim: past the last phase the phase clock stops and nothing else happens.
    virtual void StartPlayAnim(int indexAnim, std::function<void()> startAction, std::function<void()> endAction);
    // The phase clock's end test: at its duration the phase stops and runs its stored end action.
    virtual void RunningAnim();
    // A kit's motion, once per physics step while it moves; empty here.
    virtual void OnMoving() {}
    // One cast's hits in the engine's order: at most one clash (a small skill ends at the frame's end) or one
    // strike (OnHittedOpponent).
    virtual void CheckHit(const std::vector<engine::RaycastHit2D>& rays);
    virtual void OnHittedOpponent(BaseCharacter* /*opponentChar*/, const glm::vec3& /*rayPos*/) {}
    // What a clash shows; nothing here.
    virtual void SpawnHitEffect() {}
    // Back to the pool (which stops every routine on the object); a computer fighter's ultimate restarts the
    // AI's ultimate clock. A second call while pooled does nothing.
    virtual void EndSkill();
    // The event timeline: fires the event at indexAction when runningTime has reached it (one per call);
    // with no array or every event done, the flag drops and endAction runs.
    virtual void CheckEventActionSkill(const std::vector<EventActionSkill>* arrayEventAction, int32_t& indexAction,
                                       float& runningTime, bool& canCheckEventAction,
                                       const std::function<void()>& endAction);

    virtual void EventCheckHitData() {}
    virtual void EventCheckMultipleHitData() {}
    virtual void EventCheckSpawnBullet() {}
    virtual void EventCheckMoveBullet() {}
    virtual void EventCheckMoveJump() {}
    virtual void EventCheckStopBullet() {}
    virtual void EventCheckPlaySound() {}
    virtual void EventCheckSpawnEffect() {}
    virtual void EventCheckDespawnObj() {}

    // Waits for the end of the current frame, then ends the skill (a clash).
    engine::Routine DelayDespawn();
    // The travel sign (+1 or -1) of a returning prop.
    static int CheckDirectorBulletMoveFaceCharacter(bool isFaceRight, float targetX, float currentX, float distance);
    // The reaction clip name for the owner's opponent under this hit event (wall and knock-out variants).
    std::string GetNameAnimHitted(const HitEvent& hitEvent) const;

    // ---- checked reads of the phases (null past either end; logged) ----
    AnimationInfo* Phase(int index);
    int PhaseCount() const { return static_cast<int>(listAnimationInfo.size()); }
    // The running phase's arrays; sizes are 0 before the first phase.
    int PhaseHitEventCount() const;
    int PhaseSoundCount() const;
    int PhaseEffectCount() const;
    const HitEvent* PhaseHitEvent(int index) const;
    const std::string* PhaseSound(int index) const;
    const EffectData* PhaseEffect(int index) const;
    // The index of the running phase, -1 before the first.
    int CurrentPhaseIndex() const;

    // ---- shared pieces of the kits ----
    // The standard strike: the owner plays the hit sound, the stun is the reaction clip's length (0 for an
    // event without a reaction clip when noClip), the opponent's reaction clock is reset (unless noReset),
    // then the opponent takes the blow with canCustomUpdateHitted.
    void StandardStrike(BaseCharacter* opponent, const glm::vec3& rayPos, const HitEvent& hitEvent,
                        const glm::vec2& direction, bool noClip = false, bool noReset = false);
    // The owner's AI (a computer fighter's), or null.
    AIControl* OwnerAI() const;
    bool IsUltimateTagged() const;
    bool IsSmallTagged() const;
    // Starts a routine on this object only while it is active: a pooled (inactive) skill starts none.
    engine::RoutineHandle StartRoutineIfActive(engine::Routine routine);
    // True between StartSkill and EndSkill.
    bool IsRunning() const { return mRunning; }

protected:
    // Logs a bounds fault once per message for this copy (a template fault, which the validator rejects).
    void LogBoundsFault(const std::string& what) const;

private:
    bool mRunning = false;
};
