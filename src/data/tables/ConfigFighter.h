#pragma once
// The fighter records: which per-character assets a hero fights with. The first item of `levelData` is the
// character key ("CharacterInfo/<key>", "CharacterPower/<key>").
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigFighterRecord {
    std::string levelData;
    int32_t mappingId = 0;

    std::vector<std::string> GetLevelData() const;
    // The first item of levelData: the key of the hero's per-character assets.
    std::string CharacterKey() const;

    KF_FIELDS(ConfigFighterRecord, levelData, mappingId)
};

class ConfigFighter : public ZRDataTable<ConfigFighterRecord> {
public:
    ConfigFighter() { primaryKeyName = "mappingId"; }

    // First record with that mapping id, or null.
    const ConfigFighterRecord* GetByMappingId(int32_t mappingId) const;
};
