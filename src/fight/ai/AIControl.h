#pragma once
// The computer opponent's brain, a component of the "Characters/NPC" template beside its NpcControl. The NPC
// runs the player's states; its idle, walking and combo-step states ask this component instead of the input:
// it picks a task (attack, skill, ultimate) by seeded rolls, waits a think delay, walks into melee range,
// starts a combo and chains it by the level's rates. The damage it takes (counted by the fighter) and a
// 10-second clock push it toward its skill and ultimate. The tuning is one ConfigAIRecord chosen at
// InitData by the player's first battle, the level record and the losing streak.
//
// Every roll and draw uses the engine's seeded generator: a roll is an int in [0, 10000) taken mod 100 and
// passes a rate when it is below it.
#include <cstdint>

#include "data/tables/ConfigAI.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BasicState;
class NpcControl;

enum class TaskIndex : int32_t { None = 0, WantToAtk = 1, WantToUltimateMove = 2, WantToNormalMove = 3 };

class AIControl : public engine::Component {
public:
    // The clock that allows the ultimate on its own.
    static constexpr float UltimateClockSeconds = 10.0f;

    engine::Ref<NpcControl> _parent;
    ConfigAIRecord aiParam;
    // Id of the chosen record (read by the tracking layer).
    int32_t indexAI = 0;
    TaskIndex currentTask = TaskIndex::None;
    // A delayed state change (ExecuteState) is pending.
    bool isChangingState = false;
    // Think delay left, seconds of game time; the delay only runs while a task is set.
    float mDelayThink = -1.0f;
    float maxAtkCombo = 0.0f;
    // Raised by the damage the fighter takes (a share of its health per level record).
    bool canForceUltimateMove = false;
    bool canForceSkillMove = false;
    // The 10-second clock has allowed an ultimate.
    bool canUseUltimateMove = false;
    // The 10-second clock, seconds; -1 while stopped.
    float runingTimeCheckUseUltimate = -1.0f;

    // The AI drives the fighter while enabled. Disabled, the NPC's states fall back to the player's decisions
    // on the plain controller, which nothing fills (so it stands), unless something writes it (the fight
    // sandbox's sparring loop, tests).
    bool Driving() const { return Enabled(); }

    // Chooses the record; NpcControl::InitFighter calls it before the states are built.
    void InitData(NpcControl* npc);
    // The level's AI id lowered by the losing streak (with the remote rule), clamped to the table's
    // positions; also stored in indexAI.
    int32_t GetIndexAI(int32_t index);

    // The idle decision, every frame of the NPC's idle state; the battle screen and its tutorial call it with
    // true (no TRAINING stand-still, no roll before the skill, the clock left alone).
    void IdleStateThinking(bool canForceState);
    // The walking decision, every frame of the NPC's walking states.
    void MoveStateThinking();
    // The chaining decision at the chain window of combo step comboIndex; false sends the step to idle.
    bool AtkComboThinking(int comboIndex);
    void GetNewTask();
    TaskIndex ChooseMeleeTask();
    // Distance from this component's transform to the opponent's, in 3D; a large value without an opponent.
    float GetOpDistance() const;

    // Marks a change pending, waits delay seconds of game time (at least one frame), clears the mark and
    // changes to the state (not forced). ForceStopTask stops it.
    void ExecuteState(BasicState* state, float delay);
    void ForceExecuteState(BasicState* state);
    void ForceChangeTask(TaskIndex task);
    void EndCurrentTask();
    void CompleteTask();
    void ForceStopTask();

    // The 10-second clock: advanced by the combo steps and the idle thinking, stopped by a hit reaction and
    // the training stand-still, restarted at 0 by leaving a reaction or the ultimate.
    void AdvanceUltimateClock(float dt);
    void StopUltimateClock();
    void RestartUltimateClock() { runingTimeCheckUseUltimate = 0.0f; }

    // One roll against a percentage.
    static bool Roll(int rate);
    // The record whose id is nearest to id (an error logged when it is not that id); null only for an empty
    // table.
    static const ConfigAIRecord* RecordNear(const ConfigAI& table, int32_t id);

protected:
    void OnDisable() override { ForceStopTask(); }

private:
    engine::Routine CRExecuteState(BasicState* state, float delay);
    bool Tutorial() const;
    bool Knocked() const;

    engine::RoutineHandle mPendingChange;
};
