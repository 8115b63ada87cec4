#pragma once
// The daily tasks; row i is the task of type i.
#include <cstdint>
#include <string>

#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "data/record/RewardData.h"
#include "engine/data/Reflect.h"

struct ConfigDailyTaskRecord {
    std::string description; // localisation term of the task text
    int32_t id = 0;
    eDailyTaskType taskType = eDailyTaskType::None;
    int32_t targetPointReward = 0; // count needed to claim
    RewardData rewardGold;
    RewardData rewardPart;
    RewardData rewardAlternative;

    KF_FIELDS(ConfigDailyTaskRecord, description, id, taskType, targetPointReward, rewardGold, rewardPart,
              rewardAlternative)
};

class ConfigDailyTask : public ZRDataTable<ConfigDailyTaskRecord> {
public:
    ConfigDailyTask() { primaryKeyName = "taskType"; }
};
