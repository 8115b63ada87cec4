/*
 * Looks up bosses and their pictures by exact, case-sensitive boss name; results point into the
 * scanned lists, so they last only while those stay unchanged.
 */
#include "data/tables/ConfigBigBossInfo.h"

const ConfigBigBossInfoRecord* ConfigBigBossInfo::GetByName(const std::string& nameBigBoss) const {
    for (const auto& r : records)
        if (r.nameBigBoss == nameBigBoss) return &r;
    return nullptr;
}

const SpriteData* ConfigBigBossInfo::FindSprite(const std::vector<SpriteData>& list, const std::string& nameBigBoss) {
    for (const auto& s : list)
        if (s.nameSprite == nameBigBoss) return &s;
    return nullptr;
}
