#pragma once
// A cinematic ultimate: a pooled object holding a timeline, a camera rig, a model of the attacker and one of
// the opponent, effects, weapons and a sound object. While it plays the two real fighters are hidden and
// frozen (the cinematic states do that); its own clock fires timed events that play the attacker's sounds
// and apply the hits to the real opponent. At its end the battle camera takes the cinematic camera's last
// pose, the fighters are put back and the owner goes to idle.
//
// The clock: the frame's delta is added before the event check; at most one event fires per frame, and
// the hit, sound and stop indices go back to 0 after every check, so the k-th hit action of an event uses
// its k-th hit event and the k-th sound or stop action its k-th name. The end comes at the timeline's
// length + 0.015 s, or 1.5 s after a last hit that knocked the victim out when that is sooner.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/tables/HitEvent.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "fight/rig/SkinMapping.h"
#include "framework/pool/PooledObject.h"

class BaseCharacter;

enum class eEventActionCutSceneTimeLine : int32_t {
    None = -1,
    eventPlaySound = 0,
    eventStopSound = 1,
    eventCheckHit = 2,
    eventCheckShowUIBattle = 3,
    eventCheckHideUIBattle = 4,
};

struct EventActionSkillCutSceneTimeLine {
    std::vector<eEventActionCutSceneTimeLine> arrayActionSkill;
    float durationAction = 0.0f; // seconds from the start
    std::vector<HitEvent> arrayHitEvents;
    std::vector<std::string> arrayNameSound;
    std::vector<std::string> arrayNameStopSound; // kept for the data; stops name arrayNameSound entries

    KF_FIELDS(EventActionSkillCutSceneTimeLine, arrayActionSkill, durationAction, arrayHitEvents, arrayNameSound,
              arrayNameStopSound)
};

struct CutSceneTimeLineData {
    std::vector<EventActionSkillCutSceneTimeLine> arrayEventAction; // ascending time
    std::function<void()> endAction;                                // nothing reads it

    KF_FIELDS(CutSceneTimeLineData, arrayEventAction)
};

struct ActionDeltaTimeLineData {
    bool canCheckEventAction = false;
    float runDeltaTime = 0.0f;
    int32_t indexAction = 0;
    int32_t indexHitted = 0;
    int32_t indexSound = 0;
    int32_t indexStopSound = 0;

    void ResetSetting() {
        indexHitted = 0;
        indexSound = 0;
        indexStopSound = 0;
    }
};

class BaseSkillCutSceneTimeLine : public KFramework::PooledObject {
public:
    // Added to the timeline's length for the end time.
    static constexpr double EndPadSeconds = 0.015;
    // Game seconds from a knock-out on the last hit to the end.
    static constexpr double EndAfterKnockOutSeconds = 1.5;
    inline static const std::string OutputEnemy = "Enemy";
    inline static const std::string OutputPlayer = "Player";
    inline static const std::string OutputEnvironment = "Environment";
    inline static const std::string ClipIdleOpponent = "Idle_Opponent";
    inline static const std::string LayerPostProcessing = "PostProcessing";

    // ---- fields ----
    uint32_t targetMask = 0;
    engine::Ref<BaseCharacter> owner;
    engine::Ref<BaseCharacter> opponent;
    engine::Ref<engine::TimelinePlayer> playableDirector;
    CutSceneTimeLineData cutSceneTimeLineData;
    ActionDeltaTimeLineData _TimeLineData;
    std::string nameAnimCustom;
    std::string nameAnimCustomOriginal;
    std::string nameAnimDeadOriginal;
    std::string nameAnimWakeUp;
    std::string nameAnimWakeUpOriginal;
    engine::Ref<engine::GameObject> posPlayer;
    engine::Ref<SkinMapping> skinMappingPlayer;
    engine::Ref<engine::GameObject> posOpponent;
    engine::Ref<engine::GameObject> opponentPrefab;
    engine::Ref<SkinMapping> skinMappingOpponent;
    engine::Ref<engine::Animator> animCharOpponent;
    engine::Ref<engine::GameObject> posCameraRoot;
    engine::Ref<engine::GameObject> roteCamera;
    // The camera dolly: a camera track of the timeline keys its local position (its z is handed over).
    engine::Ref<engine::GameObject> cameraPivotZ;
    engine::Ref<engine::Camera> cameraCutScene;
    engine::Ref<engine::GameObject> cameraHolder;
    engine::Ref<engine::GameObject> effects;
    engine::Ref<engine::GameObject> weapons;
    engine::Ref<engine::GameObject> sound;
    float delayHideTotalHit = 0.0f;
    float frameStartFadeBg = 0.0f;
    bool _isPlay = false;
    bool _isEnd = false;
    bool _canUpdateFadeBg = false;
    double _duraitonEndSkill = 0.0;
    bool _canUpdateEnviroment = true;
    std::vector<engine::Ref<engine::ShapeRenderer>> bigBossMaterials;
    bool canCustomDame = false;
    float percentMaxDame = 0.0f;
    float _SingleOfPercentDame = 0.0f;
    float _totalHits = 0.0f;
    int32_t _counterHit = 0;

    KF_FIELDS(BaseSkillCutSceneTimeLine, playableDirector, cutSceneTimeLineData, nameAnimCustom, nameAnimCustomOriginal,
              nameAnimDeadOriginal, nameAnimWakeUp, nameAnimWakeUpOriginal, posPlayer, skinMappingPlayer, posOpponent,
              posCameraRoot, roteCamera, cameraPivotZ, cameraCutScene, cameraHolder, effects, weapons, sound,
              delayHideTotalHit, frameStartFadeBg, canCustomDame, percentMaxDame)

    // ---- the protocol ----
    virtual void StartSkill(BaseCharacter* _owner);
    virtual void CheckEventActionSkill();
    virtual void EventPlaySound(const EventActionSkillCutSceneTimeLine& eventActionSkill);
    virtual void EventStopSound(const EventActionSkillCutSceneTimeLine& eventActionSkill);
    virtual void EventCheckHit(const EventActionSkillCutSceneTimeLine& eventActionSkill);
    virtual void EventCheckShowUIBattle() {}
    virtual void EventCheckHideUIBattle() {}
    // Once: the camera hand-over, the pool, the fighters put back, the owner to idle, the victim to wake-up,
    // idle or its knock-out.
    virtual void EndSkill();

    // Adds 1 to _totalHits for every hit action of every event.
    void CalculatorPecentDame();
    // Binds the "Environment" outputs to the current map's first map object; once per object.
    void SetEnviroment();
    // Replaces the opponent model with a copy of that character model, on "PostProcessing", bound to "Enemy".
    void SetNPC(const std::string& namePrefab);
    // The attacker model's animator takes the attacker's clips and the opponent model's the victim's (our
    // timeline clips are names the bound animator resolves); the outputs are rebound.
    void TakeFightersClips(const BaseCharacter* attacker, const BaseCharacter* victim);
    // The sound object is active exactly when the sound setting is on.
    void CheckSound();

    // The timeline's length + 0.015 s and the hit count (what creation sets; callable again after a change).
    void InitTimes();
    // +1 when this object's x scale sign agrees with the owner's facing, else -1 (the placement's mirror).
    float PlacementSign() const;
    // Puts the owner at posPlayer's and the opponent at posOpponent's world point, x mirrored by the sign.
    void PlaceFighters();
    // The game seconds the clock has run since the start.
    float Clock() const { return _TimeLineData.runDeltaTime; }
    // The per-frame step (what Update runs while playing); dt is the frame's game delta.
    void Step(float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine CR_EndAfter(double seconds);
    // The entry at that index, or null with an error naming the list (a data error the validator rejects).
    template <class T>
    const T* At(const std::vector<T>& list, int32_t index, const char* what) const;

    bool mCreated = false;
    engine::RoutineHandle mDelayedEnd;
};

// Pure pieces of the cinematics, shared with the big-boss cinematics and the battle screen.
namespace Cinematic {
// An euler angle above 180 degrees as the same angle minus 360 (190 -> -170); others as they are.
float SignedAngle(float degrees);
// The battle camera takes the cinematic camera's pose: field of view, the dolly's local z, the root's world x
// and y, the rotation node's signed local angles (also written to cameraAngleX/Y/Z) and a 0.05 s hold.
// Without a battle camera nothing happens.
void HandOverCamera(const engine::Camera* cameraCutScene, const engine::GameObject* cameraPivotZ,
                    const engine::GameObject* posCameraRoot, const engine::GameObject* roteCamera);
// The clip of an animator whose name is the last "/" segment of a state path, or "" when it has none.
std::string IdleClipOf(const engine::Animator* animator, const std::string& nameAnimIdle);
// Every renderer with a material under an object (itself included).
std::vector<engine::Ref<engine::ShapeRenderer>> RenderersUnder(engine::GameObject* root);
// Destroys the old copy and makes a copy of a character model template under a slot, on "PostProcessing", at
// local position 0. Null (with an error) when the model does not exist.
engine::GameObject* MakeModelCopy(const std::string& namePrefab, engine::GameObject* slot, engine::GameObject* old);
// The animator on an object, else the first one below it.
engine::Animator* FirstAnimator(engine::GameObject* root);
// A model's animator takes a fighter's clip libraries and clip overrides, so that the timeline's clips (named
// by the fighter's own libraries, or base clips its overrides fill) play on the model. Null does nothing.
void TakeClipsOf(const BaseCharacter& fighter, engine::Animator* animator);
// The clips of those tracks that no state of the animator plays (a hero's cinematic clips, which its overrides
// do not name) are put on the model's spare slots (ultimate, skill and custom states), so that the timeline
// finds a state for each. The models are the cinematic's own copies: their slots are free.
void PutTrackClipsOnSlots(engine::Animator* animator, const std::vector<const engine::TimelineTrack*>& tracks);
} // namespace Cinematic
