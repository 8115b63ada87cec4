/*
 * Range checks on raw integers, to be made before a stored number is trusted as an enumerator, and
 * the two conversions between unlock reasons and text. The conversions are not full inverses:
 * UnlockTypeName names every reason, while ParseUnlockReason turns names such as "Story" or "IAP"
 * into None.
 */
#include "data/record/RecordEnums.h"

bool IsValidGameMode(int value) { return value >= 0 && value < GameModeCount; }
bool IsValidGameDifficult(int value) { return value >= 0 && value < GameDifficultCount; }
// -1 (None) passes and 11 (LENGTH) fails, so a caller that indexes a list by type must still
// exclude -1.
bool IsValidRewardType(int value) { return value >= -1 && value <= static_cast<int>(RewardType::JSBOOST); }
bool IsValidUnlockType(int value) { return value >= -1 && value <= static_cast<int>(eUnlockType::Story); }
bool IsValidPartSlot(int value) { return value >= 0 && value < PartSlotCount; }
bool IsValidRarity(int value) { return value >= -1 && value <= static_cast<int>(eRarity::Mythical); }

std::string UnlockTypeName(eUnlockType type) {
    switch (type) {
    case eUnlockType::Free:
        return "Free";
    case eUnlockType::Ads:
        return "Ads";
    case eUnlockType::Coin:
        return "Coin";
    case eUnlockType::BattlePass:
        return "BattlePass";
    case eUnlockType::IAP:
        return "IAP";
    case eUnlockType::DailyReward:
        return "DailyReward";
    case eUnlockType::DailyMisson:
        return "DailyMisson";
    case eUnlockType::Story:
        return "Story";
    // None leaves the switch and shares the final return with any number outside the enumeration.
    case eUnlockType::None:
        break;
    }
    return "None";
}

eUnlockType ParseUnlockReason(std::string_view reason) {
    if (reason == "Free") return eUnlockType::Free;
    if (reason == "Ads") return eUnlockType::Ads;
    if (reason == "Coin") return eUnlockType::Coin;
    if (reason == "BattlePass") return eUnlockType::BattlePass;
    return eUnlockType::None;
}
