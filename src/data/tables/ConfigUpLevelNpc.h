#pragma once
// How much stronger opponents get when the player first owns a Body part of a higher rarity, per difficulty.
#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigUpLevelNpcRecord {
    eRarity rarity = eRarity::Common;
    float percentUpNpc = 1.0f;
    GameDifficult difficulty = GameDifficult::EASY;

    KF_FIELDS(ConfigUpLevelNpcRecord, rarity, percentUpNpc, difficulty)
};

class ConfigUpLevelNpc : public ZRDataTable<ConfigUpLevelNpcRecord> {
public:
    ConfigUpLevelNpc() { primaryKeyName = "rarity"; }

    // The record of that rarity and difficulty, or null.
    const ConfigUpLevelNpcRecord* Get(eRarity rarity, GameDifficult difficulty) const;
};
