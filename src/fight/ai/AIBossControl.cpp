/*
 * Chooses the big boss's next move while it idles. InitData copies the record for the current
 * difficulty, DrawDelayAction draws a pause from it, and IdleStateThinking waits that pause out,
 * picks a distance band, draws a move name from it and switches the boss to the matching state.
 * InitData has to come first, as it sets the boss and the pause range.
 */
#include "fight/ai/AIBossControl.h"

#include <algorithm>
#include <cmath>

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/NpcBossControl.h"
#include "fight/states/CharacterAtkComboState.h"

KF_REGISTER_COMPONENT(AIBossControl)

void AIBossControl::InitData(NpcBossControl* boss) {
    _parent.Reset(boss);
    runningTime = 0.0f;
    configBossATK.reset();
    GameData* record = GameData::I();
    const GameDifficult difficulty = record ? record->GetDifficulty(record->CurrentGameMode()) : GameDifficult::EASY;
    indexAI = static_cast<int32_t>(difficulty);
    const auto& table = ConfigDataManager::configBigBossAI;
    const ConfigBigBossAIRecord* found = table ? table->GetAiLevel(difficulty) : nullptr;
    if (found == nullptr && table && !table->records.empty()) {
        engine::Log::Error("boss AI: ConfigBigBossAI has no record for difficulty ", indexAI, "; the first is used");
        found = &table->records.front();
    }
    if (found != nullptr) bossAIRecord = *found;
    else engine::Log::Error("boss AI: the ConfigBigBossAI table is empty; the boss never pauses");
}

void AIBossControl::DrawDelayAction() {
    delayAction = engine::Random::Global().Range(bossAIRecord.thinkDelayMin, bossAIRecord.thinkDelayMax);
}

// A draw of n is folded onto the last index, so the band's last move gets extra weight: with n =
// 3, both 2 and 3 give 2. n must be at least 1, since 0 would give -1.
int AIBossControl::DrawMove(int n) { return std::min(engine::Random::Global().Range(0, n + 1), n - 1); }

bool AIBossControl::GetConfigBossATK(float distance) {
    const auto& table = ConfigDataManager::configBigBossAI;
    if (!table || table->arrayConfigAtk.empty()) {
        if (!mToldNoBand) engine::Log::Error("boss AI: ConfigBigBossAI has no distance bands; the boss stands");
        mToldNoBand = true;
        return false;
    }
    // The last band in table order that starts at or below the distance wins, so the bands must be
    // sorted upwards. With starts 0, 2 and 5, a distance of 3 picks 2. Below the first start, the
    // first band is used.
    const ConfigBigBossATK* band = &table->arrayConfigAtk.front();
    for (const ConfigBigBossATK& b : table->arrayConfigAtk)
        if (b.lengthDistance <= distance) band = &b;
    configBossATK = *band;
    return true;
}

void AIBossControl::IdleStateThinking() {
    NpcBossControl* boss = _parent.Get();
    if (boss == nullptr) return;
    // 1.
    if (boss->isTraining()) return;
    // 2.
    runningTime += static_cast<float>(engine::Time::DeltaTime());
    // The clock is not reset here, so once the pause is over each further call tries again until a
    // move is found.
    if (runningTime < delayAction) return;
    const BaseCharacter* op = boss->_opponent.Get();
    if (op == nullptr) return;
    // 3. and 4.
    const float d = std::fabs(boss->Trans().Position().x - op->Trans().Position().x);
    if (!GetConfigBossATK(d)) return;
    // 5.
    const auto& names = configBossATK->arrayNameConfigCombat;
    if (names.empty()) {
        if (!mToldEmptyBand) engine::Log::Error("boss AI: a distance band of ConfigBigBossAI names no move; the boss stands");
        mToldEmptyBand = true;
        return;
    }
    const std::string& name = names[static_cast<size_t>(DrawMove(static_cast<int>(names.size())))];
    // 6. A name without a move: the draw is repeated next frame.
    for (const auto& step : boss->atkComboState) {
        // Matched by animation name; the first combo state with that name is taken.
        const BaseConfigHitData* move = step ? step->Config() : nullptr;
        if (move && move->nameAnim == name) {
            boss->ChangeState(step.get(), false);
            return;
        }
    }
}

void AIBossControl::ForceExecuteState(BasicState* state) {
    if (NpcBossControl* boss = _parent.Get(); boss && state) boss->ChangeState(state, false);
}
