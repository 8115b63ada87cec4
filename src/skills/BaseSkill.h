#pragma once
// A pooled skill object: one template per hero move, spawned by a fighter for its normal skill and its
// in-fight ultimate, and by a bullet move's combo step for each bullet. The fields below are the ones the
// fight, the battle loader and the templates rely on.
//
// Stand-in until the skill kits are built: a started skill plays its first phase on its owner (the slot
// "skil_01" or "ultimate_01") for that clip's length and then reports its end to the owner's skill state; a
// bullet plays nothing and reports nothing. It deals no damage. It says so in the log once per battle.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "data/tables/EffectData.h"
#include "data/tables/HitEvent.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/pool/PooledObject.h"
#include "skills/ReloadStateParam.h"

class BaseCharacter;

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
    float durationAction = 0.0f;

    KF_FIELDS(EventActionSkill, arrayEnumActionSkill, durationAction)
};

// One animation phase of a skill.
struct AnimationInfo {
    std::string nameAnim;         // fills the owner's slot for this phase at battle load
    std::string nameAnimOriginal; // its length times the phase; empty: the phase plays no clip
    std::string nameAnimBase;     // the owner's state played
    float durationAnim = 0.0f;    // 0 or less: the clip's length, computed on first use
    float plusDurationAnim = 0.0f;
    std::vector<EventActionSkill> arrayEventAction;
    std::vector<HitEvent> arrayHitEvents;
    std::vector<EffectData> arrayEffectDatas;
    std::vector<std::string> arrayNameSound;

    KF_FIELDS(AnimationInfo, nameAnim, nameAnimOriginal, nameAnimBase, durationAnim, plusDurationAnim,
              arrayEventAction, arrayHitEvents, arrayEffectDatas, arrayNameSound)
};

class BaseSkill : public KFramework::PooledObject {
public:
    uint32_t targetMask = 0;
    engine::Ref<BaseCharacter> owner;
    std::vector<AnimationInfo> listAnimationInfo;
    glm::vec4 colorUltimate{0.0f, 0.0f, 0.0f, 0.6f};
    std::string namePoolObject;
    std::shared_ptr<SkillReloadParam> skillReloadParam;

    KF_FIELDS(BaseSkill, listAnimationInfo, colorUltimate)

    // Binds the skill to its owner and starts it.
    virtual void StartSkill(BaseCharacter* _owner);
    // Back to the pool; a skill that ends while its owner is still in the state that started it tells that
    // state (a bullet tells nothing).
    virtual void EndSkill();

    // Seconds the running phase lasts (the stand-in's whole life); 0 before a start.
    float PhaseDuration() const { return mDuration; }

protected:
    void Update() override;

private:
    int mStartState = -1; // the owner's state at the start: 8 or 10 report their end
    float mDuration = 0.0f;
    float mRunDeltaTime = 0.0f;
    bool mRunning = false;
};
