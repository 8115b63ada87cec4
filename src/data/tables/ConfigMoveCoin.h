#pragma once
// The coin-flight animation: ranges per coin amount (a row serves amounts from its targetAmount up), how many
// coin objects the screen makes up front and how long the counter rolls.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "data/tables/MoveCoinInfo.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigMoveCoinRecord {
    int32_t targetAmount = 0;
    glm::vec2 areaRandomSpawnInitX{0.0f, 0.0f};
    glm::vec2 areaRandomSpawnInitY{0.0f, 0.0f};
    glm::vec2 areaRandomPosMiddleMoveX{0.0f, 0.0f};
    glm::vec2 areaRandomPosMiddleMoveY{0.0f, 0.0f};
    glm::vec2 randomPlusScale{0.0f, 0.0f};
    std::vector<MoveCoinInfo> listMoveCoinInfo; // one per coin

    KF_FIELDS(ConfigMoveCoinRecord, targetAmount, areaRandomSpawnInitX, areaRandomSpawnInitY, areaRandomPosMiddleMoveX,
              areaRandomPosMiddleMoveY, randomPlusScale, listMoveCoinInfo)
};

class ConfigMoveCoin : public ZRDataTable<ConfigMoveCoinRecord> {
public:
    int32_t lengthSpawnAwake = 0;
    float durationCounterCurrency = 0.0f;

    ConfigMoveCoin() { primaryKeyName = "targetAmount"; }

    // The last record whose targetAmount does not exceed the amount; record 0 when the amount is below them
    // all; null for an empty table.
    const ConfigMoveCoinRecord* GetForAmount(int32_t amount) const;

    KF_FIELDS_DERIVED(ConfigMoveCoin, ZRDataTable<ConfigMoveCoinRecord>, lengthSpawnAwake, durationCounterCurrency)
};
