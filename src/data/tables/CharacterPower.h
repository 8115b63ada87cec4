#pragma once
// A fighter's power table (asset "CharacterPower/<key>"): walking speeds, skill costs, its weight class, and
// the damage of each kind of blow it deals, found by `id`.
#include <cstdint>

#include <glm/vec2.hpp>

#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct HitPowerConfigRecord {
    HitDataIndexName id = HitDataIndexName::NONE;
    int32_t dame = 0;

    KF_FIELDS(HitPowerConfigRecord, id, dame)
};

class CharacterPower : public ZRDataTable<HitPowerConfigRecord> {
public:
    glm::vec2 moveSpd{8.0f, 0.0f};
    glm::vec2 backSpd{4.0f, 0.0f};
    glm::vec2 jumpSpd{10.0f, 35.0f};
    int32_t MaxHP = 600;
    int32_t MaxMP = 100;
    int32_t NormalMoveCost = 10;
    int32_t UltimateMoveCost = 50;
    float weightCharacter = 1.0f;
    bool IsFemale = false;

    CharacterPower() { primaryKeyName = "id"; }

    // Damage of the skill and of the small and big ultimate hits (the wait hit is left out).
    int32_t TotalDamageSKillAndUltimate() const;

    KF_FIELDS_DERIVED(CharacterPower, ZRDataTable<HitPowerConfigRecord>, moveSpd, backSpd, jumpSpd, MaxHP, MaxMP,
                      NormalMoveCost, UltimateMoveCost, weightCharacter, IsFemale)
};
