#pragma once
// The player's saved record. Fields are written in this order under these names; a new record holds the
// new player's values.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/record/AdsPackProgress.h"
#include "data/record/CharacterPartsSave.h"
#include "data/record/OfferMainSave.h"
#include "data/record/OrderedMap.h"
#include "data/record/PartStoryInfo.h"
#include "data/record/PartUnlockSave.h"
#include "data/record/RecordEnums.h"
#include "engine/data/Reflect.h"

class SaveGameData {
public:
    SaveGameData();

    int countSpin = 0;
    std::shared_ptr<CharacterPartsSave> currentCharacter;
    std::shared_ptr<CharacterPartsSave> currentEnemy;
    std::vector<std::shared_ptr<PartUnlockSave>> partsUnlock; // shared: screens keep the records they show
    bool needRandomEnemy = true;
    bool enableFullAds = true;
    bool enableRewardAds = true;
    bool enableTrainingMode = false;
    int MatchCount = 0;
    int WinRecord = 0;
    int LostRecord = 0;
    int StoryModeProgress = 0;
    int SoftCurrency = 0;
    int HardCurrency = 0;
    GameMode CurrentGameMode = GameMode::VERSUS;
    std::vector<GameDifficult> ModeDifficult;
    bool VibrationStatus = true;
    bool SoundStatus = true;
    bool MusicStatus = true;
    OrderedMap<std::string, int> PurchaseData;
    int stepTutorialBattle = 0;
    int stepTutorialEditHero = 0;
    int stepTutorialTrackStep = 0;
    bool isDoneTutorialEditHero = false;
    AdsPackProgress PromoAdsPackProgress;
    int CounterBattleShowADS = 0;
    int CurrentWatchPackAds = 0;
    bool IsActivePackAds = false;
    int CounterShowPackAdsOffer = 0;
    int counterAdsFree = 0;
    bool rateStatus = false;
    int counterShowRateGame = 0;
    bool isEnableEventBP_New = false;
    bool isClaimedGrandRewardBP = false;
    bool canShowBP_New = false;
    std::vector<bool> listClaimedBP_New_Normal;
    std::vector<bool> listClaimedBP_New_Special;
    int64_t startTimeBP = -1;
    int64_t endTimeBP = -1;
    int levelCounterSeason = 0;
    bool canChangeHero = true;
    std::vector<PartStoryInfo> listPartStoryInfo;
    int reviveCount = 0;
    OfferMainSave offerMainSave;
    int indexBigBoss = 0;
    int levelCounterBigBoss = 0;
    bool enableEventBigBoss = false;
    bool canFightBigBoss = false;
    bool canCounterLevelBigBoss = true;
    bool canShowFullIntroBigBoss = true;
    bool canShowFirstBoss = true;
    bool haveDeffentBigBoss = false;
    bool canShowFightGift = false;
    float percentUpNpc = 1.0f;
    std::vector<eRarity> listRarities{eRarity::Common};
    // The grand battle-pass reward was taken since the big boss was last beaten (one grant per victory).
    bool isClaimedGrandRewardInVictory = false;

    // A deep copy: the builds and unlock records are fresh objects, not shared with this record.
    SaveGameData Clone() const;

    // Reads a saved record. Never fails: a value that cannot be read, an id outside the tables, an enum value
    // we do not know or a list of the wrong length is repaired to its default and reported in `warnings`;
    // everything else is kept. Limits of -1 are not known and not checked.
    struct Limits {
        int partCount = -1;
        int bigBossCount = -1;
        int offerMainCount = -1;
    };
    static SaveGameData FromSavedText(const std::string& text, const Limits& limits,
                                      std::vector<std::string>& warnings);
    // The same over parsed JSON (an object, or anything else, which gives a new record and a warning).
    static SaveGameData FromSavedJson(const engine::Json& json, const Limits& limits,
                                      std::vector<std::string>& warnings);
    // The checks alone, on a record already in memory.
    void Repair(const Limits& limits, std::vector<std::string>& warnings);

    // The difficulty list a new player starts with: EASY everywhere, MEDIUM for STORY.
    static std::vector<GameDifficult> DefaultModeDifficult();
    static constexpr std::array<int, PartSlotCount> DefaultCharacterParts{155, 156, 157, 158, 159, 160};
    static constexpr std::array<int, PartSlotCount> DefaultEnemyParts{0, 1, 2, 3, 4, 5};

    KF_FIELDS(SaveGameData, countSpin, currentCharacter, currentEnemy, partsUnlock, needRandomEnemy, enableFullAds,
              enableRewardAds, enableTrainingMode, MatchCount, WinRecord, LostRecord, StoryModeProgress, SoftCurrency,
              HardCurrency, CurrentGameMode, ModeDifficult, VibrationStatus, SoundStatus, MusicStatus, PurchaseData,
              stepTutorialBattle, stepTutorialEditHero, stepTutorialTrackStep, isDoneTutorialEditHero,
              PromoAdsPackProgress, CounterBattleShowADS, CurrentWatchPackAds, IsActivePackAds, CounterShowPackAdsOffer,
              counterAdsFree, rateStatus, counterShowRateGame, isEnableEventBP_New, isClaimedGrandRewardBP,
              canShowBP_New, listClaimedBP_New_Normal, listClaimedBP_New_Special, startTimeBP, endTimeBP,
              levelCounterSeason, canChangeHero, listPartStoryInfo, reviveCount, offerMainSave, indexBigBoss,
              levelCounterBigBoss, enableEventBigBoss, canFightBigBoss, canCounterLevelBigBoss, canShowFullIntroBigBoss,
              canShowFirstBoss, haveDeffentBigBoss, canShowFightGift, percentUpNpc, listRarities,
              isClaimedGrandRewardInVictory)
};
