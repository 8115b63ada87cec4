#pragma once
// Tuning of the big boss: its thinking pause per difficulty, the moves it picks by distance to the player,
// and its intro and death cinematics.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigBigBossAIRecord {
    int32_t id = 0;
    GameDifficult diffcult = GameDifficult::EASY;
    glm::vec2 thinkDelay{0.0f, 0.0f};
    float thinkDelayMin = 0.0f;
    float thinkDelayMax = 0.0f;

    KF_FIELDS(ConfigBigBossAIRecord, id, diffcult, thinkDelay, thinkDelayMin, thinkDelayMax)
};

// A distance band: up to `lengthDistance` from the player the boss picks among these moves (by `nameAnim`).
struct ConfigBigBossATK {
    float lengthDistance = 0.0f;
    std::vector<std::string> arrayNameConfigCombat;

    KF_FIELDS(ConfigBigBossATK, lengthDistance, arrayNameConfigCombat)
};

class ConfigBigBossAI : public ZRDataTable<ConfigBigBossAIRecord> {
public:
    std::vector<ConfigBigBossATK> arrayConfigAtk;
    std::string nameLinkCutSceneBossIntro;
    std::string nameLinkCutSceneBossDead;

    ConfigBigBossAI() { primaryKeyName = "diffcult"; }

    // First record of that difficulty, or null.
    const ConfigBigBossAIRecord* GetAiLevel(GameDifficult diffcult) const;

    KF_FIELDS_DERIVED(ConfigBigBossAI, ZRDataTable<ConfigBigBossAIRecord>, arrayConfigAtk, nameLinkCutSceneBossIntro,
                      nameLinkCutSceneBossDead)
};
