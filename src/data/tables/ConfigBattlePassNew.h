#pragma once
// The battle-pass seasons: one record per level column; every column of a season shares its `id` (the
// big-boss index of the season), columns in order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ZRDataTable.h"
#include "data/record/RewardData.h"
#include "engine/data/Reflect.h"

struct ConfigBattlePassNewRecord {
    std::string nameBigBoss;
    std::string limitTime; // season length "days:hours"
    int32_t id = 0;
    std::vector<RewardData> listRewardDataAds;
    RewardData rewardDataLevel;
    std::vector<RewardData> listRewardDataGrand;
    int32_t tagetProgress = 0;

    // The season length in hours from "days:hours"; nullopt when the text is not two whole numbers.
    std::optional<int64_t> LimitHours() const;

    KF_FIELDS(ConfigBattlePassNewRecord, nameBigBoss, limitTime, id, listRewardDataAds, rewardDataLevel,
              listRewardDataGrand, tagetProgress)
};

class ConfigBattlePassNew : public ZRDataTable<ConfigBattlePassNewRecord> {
public:
    ConfigBattlePassNew() { primaryKeyName = "id"; }

    // The columns of one season, in order.
    std::vector<const ConfigBattlePassNewRecord*> GetSeason(int32_t id) const;
};
