/*
 * Turns the fighter's tuning into state changes. InitData sets _parent and the tuning first;
 * without _parent each thinking returns at once. The idle thinking then picks a task and waits,
 * the walking thinking closes the distance, and the combo thinking decides whether a step goes on.
 * currentTask carries the goal across these states, and isChangingState holds all three off while
 * a delayed change waits.
 */
#include "fight/ai/AIControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/NpcControl.h"
#include "fight/states/BasicState.h"
#include "fight/states/CharacterAtkComboState.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

KF_REGISTER_COMPONENT(AIControl)

namespace {
float Dt() { return static_cast<float>(engine::Time::DeltaTime()); }
} // namespace

// The remainder runs evenly from 0 to 99, so a rate is a percentage: a draw of 4237 leaves 37,
// which passes a rate of 38 but not 37.
bool AIControl::Roll(int rate) { return engine::Random::Global().Range(0, 10000) % 100 < rate; }

// Only a strictly smaller gap replaces the best, so a tie goes to the record listed first: with
// ids 1 and 3 in that order, a request for 2 gets 1.
const ConfigAIRecord* AIControl::RecordNear(const ConfigAI& table, int32_t id) {
    if (const ConfigAIRecord* exact = table.GetAiLevel(id)) return exact;
    const ConfigAIRecord* best = nullptr;
    for (const ConfigAIRecord& r : table.records)
        if (best == nullptr || std::abs(r.id - id) < std::abs(best->id - id)) best = &r;
    if (best != nullptr)
        engine::Log::Error("AI: ConfigAI has no record with id ", id, "; the nearest, id ", best->id, ", is used");
    return best;
}

void AIControl::InitData(NpcControl* npc) {
    _parent.Reset(npc);
    // 1.
    maxAtkCombo = npc && npc->animInfo ? static_cast<float>(npc->animInfo->listConfigCombat.size()) : 0.0f;
    currentTask = TaskIndex::None;
    mDelayThink = -1.0f;
    ForceStopTask();
    // The resets above come first so that they hold even when the table is missing and aiParam
    // keeps its values.
    const std::shared_ptr<ConfigAI>& table = ConfigDataManager::configAI;
    if (!table || table->records.empty()) {
        engine::Log::Error("AI: the ConfigAI table is empty; the opponent keeps its default tuning");
        return;
    }
    GameData* record = GameData::I();
    const ConfigAIRecord* chosen = nullptr;
    if (record == nullptr || record->GetMatchCount() == 0) {
        // 2. The player's first battle.
        indexAI = 0;
        chosen = RecordNear(*table, 0);
    } else if (GlobalInfo::currentConfigShowNpc) {
        // 3.
        chosen = RecordNear(*table, GetIndexAI(GlobalInfo::currentConfigShowNpc->indexAI));
    } else {
        // 4.
        chosen = table->GetAiDiffcult(GameDifficult::HARD, indexAI);
        if (chosen == nullptr) {
            engine::Log::Error("AI: ConfigAI has no HARD record; the first record is used");
            indexAI = 0;
            chosen = &table->records.front();
        }
    }
    if (chosen != nullptr) aiParam = *chosen;
}

// With the remote rule and a table of 6 or more records, index 5 after 3 losses becomes 3, and
// index 1 after 4 losses becomes -2, raised to 0. Without the rule the index passes through
// unchanged.
int32_t AIControl::GetIndexAI(int32_t index) {
    GameRemoteConfig* remote = GameRemoteConfigSingleton::instance();
    if (remote != nullptr && remote->canNewRuleChangeDifficult) {
        if (GlobalInfo::loseCounter == 2) index -= 1;
        else if (GlobalInfo::loseCounter == 3) index -= 2;
        else if (GlobalInfo::loseCounter > 3) index -= 3;
        const auto& table = ConfigDataManager::configAI;
        const int32_t last = table ? static_cast<int32_t>(table->records.size()) - 1 : 0;
        // An empty table makes last -1; the inner max keeps the upper bound from falling below the
        // lower, which std::clamp does not allow.
        index = std::clamp(index, 0, std::max(0, last));
    }
    indexAI = index;
    return index;
}

bool AIControl::Tutorial() const {
    const GameData* record = GameData::I();
    return record != nullptr && record->stepTutorialBattle() == 0;
}

bool AIControl::Knocked() const {
    const NpcControl* npc = _parent.Get();
    const BaseCharacter* op = npc ? npc->_opponent.Get() : nullptr;
    return op == nullptr || op->isDead();
}

void AIControl::StopUltimateClock() {
    runingTimeCheckUseUltimate = -1.0f;
    canUseUltimateMove = false;
}

// On reaching its limit the clock stops itself at -1, so later calls return at once until
// RestartUltimateClock.
void AIControl::AdvanceUltimateClock(float dt) {
    if (runingTimeCheckUseUltimate < 0.0f) return;
    runingTimeCheckUseUltimate += dt;
    if (runingTimeCheckUseUltimate >= UltimateClockSeconds) {
        canUseUltimateMove = true;
        runingTimeCheckUseUltimate = -1.0f;
    }
}

void AIControl::IdleStateThinking(bool canForceState) {
    NpcControl* npc = _parent.Get();
    if (npc == nullptr) return;
    // 1. A training partner stands.
    if (!canForceState && npc->isTraining()) {
        StopUltimateClock();
        return;
    }
    // 2.
    if (isChangingState || Knocked()) return;
    // 3.
    if (currentTask == TaskIndex::None) {
        // A think_delay of 2 gives a pause of 0.6 to 2 seconds. Frames whose rolls choose no task
        // keep the drawn value, since it counts down only below, with a task set.
        if (mDelayThink <= 0.0f) mDelayThink = engine::Random::Global().Range(0.3f * aiParam.think_delay, aiParam.think_delay);
        GetNewTask();
        return;
    }
    // 4.
    const float dt = Dt();
    mDelayThink -= dt;
    if (!canForceState) AdvanceUltimateClock(dt);
    // 5.
    if (mDelayThink > 0.0f) return;
    // 6.
    switch (currentTask) {
    // Forcing skips the roll, not the entry check. A push whose skill cannot be entered is
    // dropped, or GetNewTask would choose the same skill again.
    case TaskIndex::WantToNormalMove: {
        BasicState* skill = npc->normalSkillState.get();
        const bool canEnter = skill != nullptr && skill->CanEnterState();
        const bool forced = canForceState || canForceSkillMove;
        if (!canEnter || (!forced && !Roll(aiParam.normal_skill_continue_rate))) {
            if (canForceSkillMove && !canEnter) canForceSkillMove = false;
            ForceChangeTask(TaskIndex::WantToAtk);
            return;
        }
        npc->ChangeState(skill, false);
        return;
    }
    // The cinematic needs an enterable state and its timeline data. Without the data the in-fight
    // ultimate is tried; with the state not enterable, a damage push is dropped for an attack,
    // while an ultimate allowed only by the clock still tries the in-fight one.
    case TaskIndex::WantToUltimateMove: {
        BasicState* cinematic = npc->ultimateCutSceneTimeLineState.get();
        const bool cinematicOk = cinematic != nullptr && cinematic->CanEnterState();
        if (cinematicOk && npc->ultimateCutSceneTimeLineData) {
            npc->ChangeState(cinematic, false);
            return;
        }
        BasicState* ultimate = npc->ultimateState.get();
        if (!cinematicOk && canForceUltimateMove) {
            canForceUltimateMove = false;
            ForceChangeTask(TaskIndex::WantToAtk);
        } else if (ultimate == nullptr || !ultimate->CanEnterState()) {
            ForceChangeTask(TaskIndex::WantToAtk);
        } else {
            npc->ChangeState(ultimate, false);
        }
        return;
    }
    // The task stays WantToAtk through the walk, which is how MoveStateThinking knows to strike on
    // arrival.
    case TaskIndex::WantToAtk: {
        if (GetOpDistance() < aiParam.melee_range) {
            BasicState* first = npc->AtkComboStep(0);
            if (first == nullptr) return;
            if (aiParam.action_delay > 0.0f) ExecuteState(first, aiParam.action_delay);
            else npc->ChangeState(first, false);
            return;
        }
        npc->ChangeState(npc->isFacingRight ? npc->moveForwardState.get() : npc->moveBackwardState.get(), false);
        return;
    }
    case TaskIndex::None:
        return;
    }
}

// The ultimate goes before the skill, and both before the rolls. With melee_rate 50 and
// atk_combo_rate 40 a call chooses an attack 20 times in 100; otherwise the task stays None and
// idle rolls again next frame.
void AIControl::GetNewTask() {
    if (canUseUltimateMove || canForceUltimateMove) currentTask = TaskIndex::WantToUltimateMove;
    else if (canForceSkillMove) currentTask = TaskIndex::WantToNormalMove;
    else if (Roll(aiParam.melee_rate)) currentTask = ChooseMeleeTask();
}

TaskIndex AIControl::ChooseMeleeTask() { return Roll(aiParam.atk_combo_rate) ? TaskIndex::WantToAtk : TaskIndex::None; }

float AIControl::GetOpDistance() const {
    const NpcControl* npc = _parent.Get();
    const BaseCharacter* op = npc ? npc->_opponent.Get() : nullptr;
    if (op == nullptr) return std::numeric_limits<float>::max();
    const glm::vec3 d = op->Trans().Position() - GetTransform().Position();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void AIControl::MoveStateThinking() {
    NpcControl* npc = _parent.Get();
    if (npc == nullptr) return;
    // 1.
    if (Tutorial()) StopUltimateClock();
    // 2.
    if (isChangingState) return;
    // 3. and 4. The walking states read the direction from here.
    if (GetOpDistance() < aiParam.melee_range) {
        npc->SetMoveDirection(glm::vec2(0.0f));
        if (currentTask == TaskIndex::WantToAtk && npc->AtkComboStep(0)) npc->ChangeState(npc->AtkComboStep(0), false);
        else EndCurrentTask();
        return;
    }
    npc->SetMoveDirection(npc->GetAtkDirection(true));
}

// True means the change is made or pending, so the calling step must not make another. With
// maxAtkCombo 4, steps 0 to 2 can go on, while step 3 clears the task and returns false.
bool AIControl::AtkComboThinking(int comboIndex) {
    NpcControl* npc = _parent.Get();
    if (npc == nullptr) return false;
    // 1. to 3.
    if (Tutorial() || isChangingState) return false;
    if (!(maxAtkCombo - 1.0f > static_cast<float>(comboIndex))) {
        currentTask = TaskIndex::None;
        return false;
    }
    BasicState* next = npc->AtkComboStep(comboIndex + 1);
    if (next == nullptr) return false;
    // 4.
    if (npc->isHitAtkOP) {
        npc->ChangeState(next, false);
        return true;
    }
    // 5.
    const bool blocked = npc->isHitAtkBlock;
    // The combo goes on when the roll fails: a stop_atk_rate of 30 ends it 30 times in 100 after a
    // miss.
    if (Roll(blocked ? aiParam.counter_block_rate : aiParam.stop_atk_rate)) EndCurrentTask();
    else ExecuteState(next, blocked ? 0.05f : 0.0f);
    return true;
}

void AIControl::ExecuteState(BasicState* state, float delay) {
    if (state == nullptr) return;
    // A newer request replaces the waiting one, so the two never fire in turn.
    mPendingChange.Stop();
    isChangingState = true;
    mPendingChange = StartCoroutine(CRExecuteState(state, delay));
    // A host that cannot run routines changes at once rather than hanging with the mark set.
    if (!mPendingChange) {
        isChangingState = false;
        if (NpcControl* npc = _parent.Get()) npc->ChangeState(state, false);
    }
}

// The state is a plain pointer held through the wait, so it has to outlive the wait or
// ForceStopTask has to come first.
engine::Routine AIControl::CRExecuteState(BasicState* state, float delay) {
    // Both waits end in a later frame than this one.
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    else co_await engine::NextFrame();
    // Cleared before the change, as a state that thinks while being left or entered would
    // otherwise be turned away by the mark.
    isChangingState = false;
    if (NpcControl* npc = _parent.Get()) npc->ChangeState(state, false);
}

void AIControl::ForceExecuteState(BasicState* state) {
    if (NpcControl* npc = _parent.Get(); npc && state) npc->ChangeState(state, false);
}

// The task is set before the change so that idle finds the new one. The think delay is left as it
// is: a skill given up for an attack does not wait again.
void AIControl::ForceChangeTask(TaskIndex task) {
    currentTask = task;
    if (NpcControl* npc = _parent.Get()) npc->ChangeState(npc->idleState.get(), false);
}

void AIControl::EndCurrentTask() { ForceChangeTask(TaskIndex::None); }

void AIControl::CompleteTask() { currentTask = TaskIndex::None; }

void AIControl::ForceStopTask() {
    currentTask = TaskIndex::None;
    mPendingChange.Stop();
    mPendingChange = {};
    // The stopped routine never reaches its own clearing of the mark; left set, the mark would
    // block all thinking.
    isChangingState = false;
}
