#pragma once
// State 12: the fighter's cinematic ultimate, entered by fighters whose record names a cinematic when their
// energy covers `UltimateMoveCost`. On entry it takes the view (menus blocked, controls and both fighters
// hidden, the opponent frozen), dresses the cinematic's two models from the builds and starts it; the
// cinematic ends itself and puts the owner into idle, and the exit gives the view back. `endSkill` is true
// once the state has been left (the battle screen's knock-out waits for it).
//
// At battle load `AddListAnimPlayable` warms the cinematic up on the battle manager: it is taken from the
// pool, dressed with the opponent model, played and stopped for a frame, its animation clips collected (the
// "Idle_Opponent" clip becomes the opponent's idle clip) and returned. With no battle screen behind the
// fight's event hub (tests, battle_sim) the screen's steps are skipped and the rest runs.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/timeline/TimelinePlayer.h"
#include "fight/states/BasicState.h"
#include "framework/pool/IntPoolData.h"

class BaseSkillCutSceneTimeLine;
class CharacterPartsSave;

// An animation clip of a cinematic's timeline (its player's own copy), by track and clip index.
struct CinematicClipRef {
    engine::Ref<engine::TimelinePlayer> director;
    size_t track = 0;
    size_t clip = 0;
    // The clip, or null when the player is gone or its timeline changed shape.
    engine::TimelineClip* Get() const;
};

class CharacterUltimateCutSceneTimeLineState : public BasicState {
public:
    explicit CharacterUltimateCutSceneTimeLineState(BaseCharacter* parent)
        : BasicState(parent, StateID::UltimateCutSceneTimeLineStateID) {}

    engine::Ref<BaseSkillCutSceneTimeLine> ultimateCutSceneData;
    bool endSkill = true;
    bool canShowEffectBoss = false;
    std::vector<CinematicClipRef> listAnimPlayble;

    bool CanEnterState() override;
    void EnterState() override;
    void ExitState() override;
    // The load's warm-up, a routine the battle manager runs.
    virtual engine::Routine AddListAnimPlayable();
    // Dresses the cinematic's two models from the builds and starts it.
    void LoadingUltimate();

    // The pool entry of the cinematic this state plays, or none.
    virtual const std::optional<KFramework::IntPoolData>& CinematicData() const;

protected:
    CharacterUltimateCutSceneTimeLineState(BaseCharacter* parent, StateID id) : BasicState(parent, id) {}

    // The entry steps; `pay` takes the ultimate's energy, `trackAd` reports the ad's button after the start.
    void Enter(bool pay, bool trackAd);
    // This state still belongs to that fighter (a warm-up's waits may outlive a torn-down battle).
    bool IsStateOf(const BaseCharacter* fighter) const;
    // The exit steps of both states.
    void Exit();
    // The cinematic from the fighter's pools, or null (with an error).
    BaseSkillCutSceneTimeLine* TakeCinematic() const;
    // Warm-up steps 4-5: the opponent's idle clip and the dressed cinematic; false when none came.
    bool TakeAndDress(std::string& idleClip);
    // Warm-up steps 9-10: the clips collected (into `also` too when set), the environment bound, the pool.
    void CollectClips(const std::string& idleClip, CharacterUltimateCutSceneTimeLineState* also);
};
