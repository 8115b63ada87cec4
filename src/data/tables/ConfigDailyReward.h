#pragma once
// The daily gifts, one record per reward day in order.
#include "data/tables/ZRDataTable.h"
#include "data/record/RewardData.h"
#include "engine/data/Reflect.h"

struct ConfigDailyRewardRecord {
    RewardData rewardGold;
    RewardData rewardPart;
    RewardData rewardAlternative; // given instead of an owned part
    bool isSpecial = false;

    KF_FIELDS(ConfigDailyRewardRecord, rewardGold, rewardPart, rewardAlternative, isSpecial)
};

class ConfigDailyReward : public ZRDataTable<ConfigDailyRewardRecord> {};
