/*
 * Finds the boss tuning by a linear scan over difficulties.
 */
#include "data/tables/ConfigBigBossAI.h"

const ConfigBigBossAIRecord* ConfigBigBossAI::GetAiLevel(GameDifficult diffcult) const {
    for (const auto& r : records)
        if (r.diffcult == diffcult) return &r;
    return nullptr;
}
