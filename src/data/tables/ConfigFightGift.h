#pragma once
// The fight gifts offered at given story levels (1-based level numbers).
#include <cstdint>

#include "data/tables/ZRDataTable.h"
#include "data/record/RewardData.h"
#include "engine/data/Reflect.h"

struct ConfigFightGiftRecord {
    int32_t level = 0;
    RewardData rewardData;
    RewardData rewardDataAlternative;

    KF_FIELDS(ConfigFightGiftRecord, level, rewardData, rewardDataAlternative)
};

class ConfigFightGift : public ZRDataTable<ConfigFightGiftRecord> {
public:
    ConfigFightGift() { primaryKeyName = "level"; }
};
