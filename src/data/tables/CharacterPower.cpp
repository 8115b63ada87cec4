/*
 * Adds up dame over the records with three ids; repeated ids all count, and none gives 0.
 */
#include "data/tables/CharacterPower.h"

int32_t CharacterPower::TotalDamageSKillAndUltimate() const {
    int32_t total = 0;
    for (const auto& r : records)
        if (r.id == HitDataIndexName::SKILL_MOVE || r.id == HitDataIndexName::ULTI_MOVE_SMALL ||
            r.id == HitDataIndexName::ULTI_MOVE_BIG)
            total += r.dame;
    return total;
}
