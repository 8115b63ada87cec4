#pragma once
// One reward: a kind and an amount (for PART the part id, for CHARACTER the character id).
#include "data/record/RecordEnums.h"
#include "engine/data/Reflect.h"

class RewardData {
public:
    RewardType _Type = RewardType::None;
    int _Amount = 0;

    RewardData() = default;
    RewardData(RewardType inputType, int inputAmount) : _Type(inputType), _Amount(inputAmount) {}

    // Both read and write the one amount; the two names are kept for the screens that use them.
    int CurrentAmount() const { return _Amount; }
    void SetCurrentAmount(int value) { _Amount = value; }
    int OriginAmount() const { return _Amount; }
    void SetOriginAmount(int value) { _Amount = value; }

    bool operator==(const RewardData&) const = default;

    KF_FIELDS(RewardData, _Type, _Amount)
};
