#pragma once
// The story levels, in level order (position = story level index): the opponent hero, how much stronger it
// is per difficulty, its AI level, the kind of level and its reward.
#include <cstdint>

#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "data/record/RewardData.h"
#include "engine/data/Reflect.h"

struct ScaleValueInfo {
    float scaleDMG = 0.0f; // extra damage share of the opponent
    float scaleHP = 0.0f;  // extra health share

    KF_FIELDS(ScaleValueInfo, scaleDMG, scaleHP)
};

class ConfigShowNpcOnMatchRecord {
public:
    int32_t id = 0;
    int32_t characterId = 0;
    ScaleValueInfo scaleValueEasy;
    ScaleValueInfo scaleValueMedium;
    ScaleValueInfo scaleValueHard;
    int32_t indexAI = 0;
    eBossType bossType = eBossType::None;
    float forceNormal = 0.0f;
    float forceUltimate = 0.0f;
    eUnlockType unlockType = eUnlockType::None;
    RewardData reward;
    RewardData alternativeReward;

    // The scale of a difficulty.
    const ScaleValueInfo& ScaleFor(GameDifficult difficult) const;

    KF_FIELDS(ConfigShowNpcOnMatchRecord, id, characterId, scaleValueEasy, scaleValueMedium, scaleValueHard, indexAI,
              bossType, forceNormal, forceUltimate, unlockType, reward, alternativeReward)
};

class ConfigShowNpcOnMatch : public ZRDataTable<ConfigShowNpcOnMatchRecord> {
public:
    ConfigShowNpcOnMatch() { primaryKeyName = "id"; }
};
