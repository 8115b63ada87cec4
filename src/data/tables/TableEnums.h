/*
 * Ties each enumeration of the tuning tables to the names of its values, and declares the ones the
 * player record does not share. The numbers are what the assets store, so changing one changes the
 * meaning of data already saved; the names are what the spreadsheet holds, so renaming one means
 * changing its cells too. A new value needs both an enumerator and an entry in the name list below
 * it.
 */
#pragma once
// The enumerations the tuning tables store (as integers in the assets, by name in the spreadsheet). The ones
// the player record shares come from RecordEnums.h; their value names for the import are listed here.
#include <cstdint>

#include "data/record/RecordEnums.h"
#include "data/tables/EnumNames.h"

KF_ENUM_NAMES(ePartType, {"Body", ePartType::Body}, {"Head", ePartType::Head}, {"R_Hand", ePartType::R_Hand},
              {"L_Hand", ePartType::L_Hand}, {"R_Foot", ePartType::R_Foot}, {"L_Foot", ePartType::L_Foot},
              {"Invalid", ePartType::Invalid})

KF_ENUM_NAMES(eUnlockType, {"None", eUnlockType::None}, {"Free", eUnlockType::Free}, {"Ads", eUnlockType::Ads},
              {"Coin", eUnlockType::Coin}, {"BattlePass", eUnlockType::BattlePass}, {"IAP", eUnlockType::IAP},
              {"DailyReward", eUnlockType::DailyReward}, {"DailyMisson", eUnlockType::DailyMisson},
              {"Story", eUnlockType::Story})

KF_ENUM_NAMES(eRarity, {"None", eRarity::None}, {"Common", eRarity::Common}, {"Rare", eRarity::Rare},
              {"Epic", eRarity::Epic}, {"Legendary", eRarity::Legendary}, {"Mythical", eRarity::Mythical})

KF_ENUM_NAMES(GameDifficult, {"EASY", GameDifficult::EASY}, {"MEDIUM", GameDifficult::MEDIUM},
              {"HARD", GameDifficult::HARD})

enum class eBossType : int32_t { None = -1, Boss = 0, Warning = 1, FullPart = 2 };
// None is -1 and Boss is 0, so a zero-initialised level kind is Boss and not None. CheckStory
// reports a bossType that has no name, which makes this list the set of accepted kinds.
KF_ENUM_NAMES(eBossType, {"None", eBossType::None}, {"Boss", eBossType::Boss}, {"Warning", eBossType::Warning},
              {"FullPart", eBossType::FullPart})

KF_ENUM_NAMES(BoosterType, {"None", BoosterType::None}, {"HP", BoosterType::HP}, {"DMG", BoosterType::DMG},
              {"MP", BoosterType::MP}, {"JS", BoosterType::JS}, {"NUM", BoosterType::NUM})

enum class eDailyTaskType : int32_t { None = -1, Win_Battle = 0, Watch_Ads = 1, Defeat_Hero = 2, Complete_All_Task = 3, Num = 4 };
KF_ENUM_NAMES(RewardType, {"None", RewardType::None}, {"COIN", RewardType::COIN}, {"DIAMOND", RewardType::DIAMOND},
              {"CHARACTER", RewardType::CHARACTER}, {"CUSTOM", RewardType::CUSTOM}, {"HPBOOST", RewardType::HPBOOST},
              {"DMGBOOST", RewardType::DMGBOOST}, {"MPBOOST", RewardType::MPBOOST}, {"DICE", RewardType::DICE},
              {"PART", RewardType::PART}, {"IAPPACK", RewardType::IAPPACK}, {"JSBOOST", RewardType::JSBOOST},
              {"LENGTH", RewardType::LENGTH})

KF_ENUM_NAMES(eDailyTaskType, {"None", eDailyTaskType::None}, {"Win_Battle", eDailyTaskType::Win_Battle},
              {"Watch_Ads", eDailyTaskType::Watch_Ads}, {"Defeat_Hero", eDailyTaskType::Defeat_Hero},
              {"Complete_All_Task", eDailyTaskType::Complete_All_Task}, {"Num", eDailyTaskType::Num})

// Which damage value a blow deals: looked up in the attacker's power table.
enum class HitDataIndexName : int32_t {
    // The numbers have gaps, so they can't serve as positions in an array: after 2 comes 10, then
    // 49, 50 and 100. Unlike the -1 used by several enums here, NONE is 0, so a zero-initialised
    // value means none.
    NONE = 0,
    ATK_COMBO_NORMAL = 1,
    ATK_COMBO_FINAL = 2,
    SKILL_MOVE = 10,
    ULTI_MOVE_WAIT = 49,
    ULTI_MOVE_SMALL = 50,
    ULTI_MOVE_BIG = 100,
};
// Each name is paired with its value explicitly because position would not give it: ULTI_MOVE_BIG
// is the seventh entry but stands for 100.
KF_ENUM_NAMES(HitDataIndexName, {"NONE", HitDataIndexName::NONE}, {"ATK_COMBO_NORMAL", HitDataIndexName::ATK_COMBO_NORMAL},
              {"ATK_COMBO_FINAL", HitDataIndexName::ATK_COMBO_FINAL}, {"SKILL_MOVE", HitDataIndexName::SKILL_MOVE},
              {"ULTI_MOVE_WAIT", HitDataIndexName::ULTI_MOVE_WAIT}, {"ULTI_MOVE_SMALL", HitDataIndexName::ULTI_MOVE_SMALL},
              {"ULTI_MOVE_BIG", HitDataIndexName::ULTI_MOVE_BIG})

enum class HitType : int32_t { None = -1, Normal = 0, Hard = 1, Broken = 2, Custom = 3 };
// Zero is Normal here, while None is -1 and has to be set on purpose.
KF_ENUM_NAMES(HitType, {"None", HitType::None}, {"Normal", HitType::Normal}, {"Hard", HitType::Hard},
              {"Broken", HitType::Broken}, {"Custom", HitType::Custom})

enum class PopupType : int32_t {
    REWARD = 0,
    PART_OFFER = 1,
    // The digits in the names are not the stored numbers at first: REWARD_1 is 2 and REWARD_2 is
    // 3. There is no REWARD_3, so from REWARD_4 to REWARD_8 the name and the number agree.
    REWARD_1 = 2,
    REWARD_2 = 3,
    REWARD_4 = 4,
    REWARD_5 = 5,
    REWARD_6 = 6,
    REWARD_7 = 7,
    REWARD_8 = 8,
    // NONE is neither zero nor last: a zero-initialised popup type is REWARD, and a loop that
    // stops at NONE would miss REWARD_000.
    NONE = 9,
    REWARD_000 = 10,
};
KF_ENUM_NAMES(PopupType, {"REWARD", PopupType::REWARD}, {"PART_OFFER", PopupType::PART_OFFER},
              {"REWARD_1", PopupType::REWARD_1}, {"REWARD_2", PopupType::REWARD_2}, {"REWARD_4", PopupType::REWARD_4},
              {"REWARD_5", PopupType::REWARD_5}, {"REWARD_6", PopupType::REWARD_6}, {"REWARD_7", PopupType::REWARD_7},
              {"REWARD_8", PopupType::REWARD_8}, {"NONE", PopupType::NONE}, {"REWARD_000", PopupType::REWARD_000})

enum class OfferRewardType : int32_t { Coin = 0, Part = 1, Booster = 2, Char = 3, Ads = 4 };
// There is no None value, so a zero-initialised type reads as Coin.
KF_ENUM_NAMES(OfferRewardType, {"Coin", OfferRewardType::Coin}, {"Part", OfferRewardType::Part},
              {"Booster", OfferRewardType::Booster}, {"Char", OfferRewardType::Char}, {"Ads", OfferRewardType::Ads})
