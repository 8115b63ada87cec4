/*
 * Splits a fighter's comma-separated levelData into items, so "a,b" gives the character key "a",
 * and scans records in order for a mapping id.
 */
#include "data/tables/ConfigFighter.h"

#include "data/tables/TextParse.h"

std::vector<std::string> ConfigFighterRecord::GetLevelData() const { return TextParse::Split(levelData, ','); }

std::string ConfigFighterRecord::CharacterKey() const { return GetLevelData().front(); }

const ConfigFighterRecord* ConfigFighter::GetByMappingId(int32_t mappingId) const {
    for (const auto& r : records)
        if (r.mappingId == mappingId) return &r;
    return nullptr;
}
