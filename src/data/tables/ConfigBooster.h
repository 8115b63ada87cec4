#pragma once
// The boosters, record i being booster kind i (HP, DMG, MP, JS); fights use the first strength.
#include <string>
#include <vector>

#include "data/tables/AssetRef.h"
#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigBoosterRecord {
    BoosterType boosterType = BoosterType::None;
    std::vector<float> arrayAmountPercent; // strength as a share of the stat
    std::string content;                   // localisation term
    SpriteRef icon;

    KF_FIELDS(ConfigBoosterRecord, boosterType, arrayAmountPercent, content, icon)
};

class ConfigBooster : public ZRDataTable<ConfigBoosterRecord> {
public:
    ConfigBooster() { primaryKeyName = "boosterType"; }
};
