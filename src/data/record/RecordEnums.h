#pragma once
// The enumerations the player record, the run state, the tables and the screens share. Values are saved as
// integers, so they never change; IsValid* tells a stored value we know from one we must not use.
#include <string>
#include <string_view>

enum class GameMode : int { VERSUS = 0, TOURNAMENT = 1, SURVIVAL = 2, TRAINING = 3, STORY = 4 };
inline constexpr int GameModeCount = 5;

enum class GameDifficult : int { EASY = 0, MEDIUM = 1, HARD = 2 };
inline constexpr int GameDifficultCount = 3;

// IAPPACK fills the gap at 9; LENGTH is the count used by lists indexed by type.
enum class RewardType : int {
    None = -1,
    COIN = 0,
    DIAMOND = 1,
    CHARACTER = 2,
    CUSTOM = 3,
    HPBOOST = 4,
    DMGBOOST = 5,
    MPBOOST = 6,
    DICE = 7,
    PART = 8,
    IAPPACK = 9,
    JSBOOST = 10,
    LENGTH = 11,
};

// Why a part was unlocked. IAP (4) is the shop's first-purchase bonus.
enum class eUnlockType : int {
    None = -1,
    Free = 0,
    Ads = 1,
    Coin = 2,
    BattlePass = 3,
    IAP = 4,
    DailyReward = 5,
    DailyMisson = 6,
    Story = 7,
};

enum class ePartType : int { Body = 0, Head = 1, R_Hand = 2, L_Hand = 3, R_Foot = 4, L_Foot = 5, Invalid = 6 };
inline constexpr int PartSlotCount = 6;

enum class eRarity : int { None = -1, Common = 0, Rare = 1, Epic = 2, Legendary = 3, Mythical = 4 };

enum class BoosterType : int { None = -1, HP = 0, DMG = 1, MP = 2, JS = 3, NUM = 4 };

bool IsValidGameMode(int value);
bool IsValidGameDifficult(int value);
bool IsValidRewardType(int value); // None .. JSBOOST, not LENGTH
bool IsValidUnlockType(int value);
bool IsValidPartSlot(int value); // Body .. L_Foot
bool IsValidRarity(int value);   // None .. Mythical

// The name analytics sends for an unlock reason ("Free", "Ads", ..., "None").
std::string UnlockTypeName(eUnlockType type);
// A reward's reason text read as an unlock reason: only "Free", "Ads", "Coin" and "BattlePass" match, exactly.
eUnlockType ParseUnlockReason(std::string_view reason);
