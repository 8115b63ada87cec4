#pragma once
// Tuning of the computer opponent: one record per AI level, `id` equal to its position; at least three
// records per difficulty.
#include <cstdint>

#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"

struct ConfigAIRecord {
    int32_t id = 0;
    int32_t diffcult = 0; // a GameDifficult value
    float melee_range = 0.0f;
    float defend_move_range = 0.0f;
    float strong_atk_range = 0.0f;
    int32_t defend_rate = 0;
    int32_t counter_atk_rate = 0;
    int32_t counter_strong_atk_rate = 0;
    int32_t counter_counter_rate = 0;
    int32_t counter_block_rate = 0;
    int32_t block_counter_rate = 0;
    int32_t melee_rate = 0;
    int32_t atk_combo_rate = 0;
    int32_t atk_strong_rate = 0;
    int32_t counter_tate = 0;
    int32_t stop_atk_rate = 0;
    int32_t normal_skill_rate = 0;
    int32_t normal_skill_continue_rate = 60;
    int32_t ultimate_skill_rate = 0;
    int32_t charge_rate = 0;
    int32_t transorm_rate = 0;
    float action_delay = 0.0f;
    float think_delay = 0.0f;
    int32_t defend_ultimate_rate = 0;

    KF_FIELDS(ConfigAIRecord, id, diffcult, melee_range, defend_move_range, strong_atk_range, defend_rate,
              counter_atk_rate, counter_strong_atk_rate, counter_counter_rate, counter_block_rate, block_counter_rate,
              melee_rate, atk_combo_rate, atk_strong_rate, counter_tate, stop_atk_rate, normal_skill_rate,
              normal_skill_continue_rate, ultimate_skill_rate, charge_rate, transorm_rate, action_delay, think_delay,
              defend_ultimate_rate)
};

class ConfigAI : public ZRDataTable<ConfigAIRecord> {
public:
    ConfigAI() { primaryKeyName = "id"; }

    // First record with that id, or null.
    const ConfigAIRecord* GetAiLevel(int32_t id) const;
    // One record of the difficulty: the first with probability 1/2, the second and third 1/4 each (a draw in
    // [-1, 2] clamped to [0, 2], and to the records there are). indexAI receives its position among the
    // difficulty's records (-1 and null when the difficulty has none).
    const ConfigAIRecord* GetAiDiffcult(GameDifficult difficult, int32_t& indexAI, engine::Random& random) const;
    const ConfigAIRecord* GetAiDiffcult(GameDifficult difficult, int32_t& indexAI) const;
};
