/*
 * Matches rarity and difficulty together, because rarity alone does not single out a row.
 */
#include "data/tables/ConfigUpLevelNpc.h"

const ConfigUpLevelNpcRecord* ConfigUpLevelNpc::Get(eRarity rarity, GameDifficult difficulty) const {
    for (const auto& r : records)
        if (r.rarity == rarity && r.difficulty == difficulty) return &r;
    return nullptr;
}
