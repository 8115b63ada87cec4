#pragma once
// The owner of the player's saved record. Every change to the record goes through an operation here, and
// every change marks the block changed so the next save writes it. Saved under "SaveGameData".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GameEvent.h"
#include "data/record/RecordEnums.h"
#include "data/record/SaveGameData.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/ManualSingletonMono.h"
#include "framework/time/DateTime.h"

struct ConfigPart;

// Declares a property over one record field: the getter reads it, the setter writes it and marks the change.
#define KF_RECORD_PROPERTY(Type, Name, Setter)                                                                         \
    Type Name() const { return Data().Name; }                                                                          \
    void Setter(Type value) {                                                                                          \
        Data().Name = value;                                                                                           \
        MarkChanged();                                                                                                 \
    }

class GameData : public KFramework::ManualSingletonMono<GameData>, public KFramework::ISaveData {
public:
    inline static const std::string SaveKey = "SaveGameData";

    // ---- static events ----
    inline static GameEvent<> EventOnSoftCurrencyChanged{"EventOnSoftCurrencyChanged"};
    inline static GameEvent<> EventOnHardCurrencyChanged{"EventOnHardCurrencyChanged"};
    inline static GameEvent<> EventUpdateUIRemoveAds{"EventUpdateUIRemoveAds"};
    inline static GameEvent<> EventUpdateUIFightGift{"EventUpdateUIFightGift"};
    inline static GameEvent<bool, std::function<void()>> EventCheckStepShowPopup{"EventCheckStepShowPopup"};
    inline static GameEvent<bool> EventCheckMusic{"EventCheckMusic"};
    inline static GameEvent<bool> EventCheckSound{"EventCheckSound"};
    // The instance and every event's listeners.
    static void ResetForTests();

    // ---- the saved block ----
    engine::Json GetData() override;
    std::string GetDataText() override;
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;

    // The record; throws when the save manager has not loaded it yet.
    SaveGameData& Data();
    const SaveGameData& Data() const;
    bool IsLoaded() const { return mData != nullptr; }

    // ---- plain accessors ----
    const std::shared_ptr<CharacterPartsSave>& CurrentCharacter() const { return Data().currentCharacter; }
    const std::shared_ptr<CharacterPartsSave>& CurrentEnemy() const { return Data().currentEnemy; }
    bool NeedRandomEnemy() const { return Data().needRandomEnemy; }
    void SetNeedRandomEnemy(bool value);
    GameMode CurrentGameMode() const { return Data().CurrentGameMode; }
    void SetCurrentGameMode(GameMode value);
    KF_RECORD_PROPERTY(bool, MusicStatus, SetMusicStatus)
    KF_RECORD_PROPERTY(bool, SoundStatus, SetSoundStatus)
    KF_RECORD_PROPERTY(bool, VibrationStatus, SetVibrationStatus)
    KF_RECORD_PROPERTY(int, stepTutorialBattle, SetStepTutorialBattle)
    KF_RECORD_PROPERTY(int, stepTutorialEditHero, SetStepTutorialEditHero)
    KF_RECORD_PROPERTY(bool, isDoneTutorialEditHero, SetIsDoneTutorialEditHero)
    KF_RECORD_PROPERTY(int, counterAdsFree, SetCounterAdsFree)
    int CountSpin() const { return Data().countSpin; }
    void SetCountSpin(int value);
    KF_RECORD_PROPERTY(bool, isClaimedGrandRewardBP, SetIsClaimedGrandRewardBP)
    KF_RECORD_PROPERTY(bool, canShowBP_New, SetCanShowBP_New)
    KF_RECORD_PROPERTY(int, levelCounterSeason, SetLevelCounterSeason)
    KF_RECORD_PROPERTY(int64_t, startTimeBP, SetStartTimeBP)
    KF_RECORD_PROPERTY(int64_t, endTimeBP, SetEndTimeBP)
    KF_RECORD_PROPERTY(bool, canChangeHero, SetCanChangeHero)
    KF_RECORD_PROPERTY(int, reviveCount, SetReviveCount)
    KF_RECORD_PROPERTY(int, levelCounterBigBoss, SetLevelCounterBigBoss)
    KF_RECORD_PROPERTY(bool, enableEventBigBoss, SetEnableEventBigBoss)
    KF_RECORD_PROPERTY(bool, canFightBigBoss, SetCanFightBigBoss)
    KF_RECORD_PROPERTY(bool, canShowFullIntroBigBoss, SetCanShowFullIntroBigBoss)
    KF_RECORD_PROPERTY(bool, canCounterLevelBigBoss, SetCanCounterLevelBigBoss)
    KF_RECORD_PROPERTY(bool, canShowFirstBoss, SetCanShowFirstBoss)
    bool haveDeffentBigBoss() const { return Data().haveDeffentBigBoss; }
    // Every change opens or closes a victory window, so the grand reward may be taken once in the next one.
    void SetHaveDeffentBigBoss(bool value);
    KF_RECORD_PROPERTY(bool, isClaimedGrandRewardInVictory, SetIsClaimedGrandRewardInVictory)
    KF_RECORD_PROPERTY(bool, canShowFightGift, SetCanShowFightGift)
    KF_RECORD_PROPERTY(bool, enableFullAds, SetEnableFullAds)
    KF_RECORD_PROPERTY(bool, enableRewardAds, SetEnableRewardAds)
    KF_RECORD_PROPERTY(bool, enableTrainingMode, SetEnableTrainingMode)
    std::vector<std::shared_ptr<PartUnlockSave>>& partsUnlock() { return Data().partsUnlock; }
    std::vector<PartStoryInfo>& listPartStoryInfo() { return Data().listPartStoryInfo; }
    const std::vector<eRarity>& listRarities() const { return Data().listRarities; }

    // ---- plain reads and counters ----
    int GetMatchCount() const { return Data().MatchCount; }
    void AddMatchCount();
    int GetWinCount() const { return Data().WinRecord; }
    void WinBattle();
    int GetLoseCount() const { return Data().LostRecord; }
    void LoseBattle();
    int GetStoryModeProgress() const { return Data().StoryModeProgress; }
    void SetStoryModeProgress(int newProgress);
    int GetSoftCurrency() const { return Data().SoftCurrency; }
    int GetHardCurrency() const { return Data().HardCurrency; }
    void OnRateGame();
    void AddCounterShowRateGame();
    // One light haptic pulse when the vibration setting is on (nothing before the record is loaded).
    static void Vibrate();

    // ---- accessors with a rule ----
    int stepTutorialTrackStep() const { return Data().stepTutorialTrackStep; }
    void SetStepTutorialTrackStep(int value); // only a larger value is taken
    bool isEnableEventBP_New() const { return Data().isEnableEventBP_New; }
    void SetIsEnableEventBP_New(bool value); // once true, stays true
    int indexBigBoss() const { return Data().indexBigBoss; }
    void SetIndexBigBoss(int value); // must be an index of the big-boss table
    float percentUpNpc() const { return Data().percentUpNpc; }
    void SetPercentUpNpc(float value); // below 1.0 is ignored
    GameDifficult GetDifficulty(GameMode mode) const;
    void SetDifficulty(GameMode mode, GameDifficult newDifficulty);
    int GetPurchaseTime(const std::string& packName) const;
    void PurchasePackage(const std::string& packName);
    bool canShowRateGame() const;

    // ---- deciding operations ----
    void UpdateCurrentCharacterPart(const ConfigPart& part);
    void ClaimReward(RewardType rewardType, int amount, const std::string& reason, const std::string& location);
    void AddSoftCurrency(int amount, const std::string& reason, bool canActiveEvent);
    bool UseSoftCurrency(int amount, const std::string& reason, const std::function<void()>& actionFailed = {});
    void AddHardCurrency(int amount, const std::string& reason);
    bool UseHardCurrency(int amount, const std::string& reason, const std::function<void()>& actionFailed = {});
    // The part's unlock record, created (unlocked exactly when the part is Free) when missing. Screens keep
    // the record they were given; it is the one in the saved list.
    std::shared_ptr<PartUnlockSave> GetPartUnlockSave(int partId);
    // The part's unlock record when it has one; nullptr otherwise (nothing is created).
    std::shared_ptr<PartUnlockSave> FindPartUnlockSave(int partId) const;
    void UnlockPart(int partId, eUnlockType reason, const std::string& local);
    int GetPartCounterAds(int partId) const;
    void PlusPartCounterAds(int partId);
    bool GetPartStoryUnlocked(const ConfigPart& part) const;
    void AddPartStoryInfo(const PartStoryInfo& info);
    void RemovePartStoryInfo(int partId);
    void AddlistClaimedBP_New(int length);
    bool GetClaimedBP_New(int index, bool isSpecial) const;
    void SetClaimedBP_New(int index, bool isSpecial);
    void ResetAllListClaimedBP_New();
    void RecheckAdPack();
    bool IsAdsPromoRunning() const;
    int GetAdsPromoPackWatched(const std::string& packName) const;
    void OnWatchAdsPromoPack(const std::string& packName);
    bool ClaimAdsPromoPack(const std::string& packName, const std::string& location);

    // Not saved: the end of the watch-ads promotion, once computed in this run.
    std::optional<DateTime> AdsPromoEndDate;
    bool hasParseAdsPromoDate = false;

private:
    void MarkChanged() { SetDataChanged(true); }
    static SaveGameData::Limits CurrentLimits();
    std::shared_ptr<PartUnlockSave> ExistingUnlock(int partId) const; // throws when the part has no record
    void SendCurrencyEvent(bool earn, const char* currency, int amount, const std::string& reason);
    // The spend both currencies share; `caller` names the operation in the warning.
    bool UseCurrency(const char* caller, int SaveGameData::*balance, const char* currency, GameEvent<>& changed,
                     int amount, const std::string& reason, const std::function<void()>& actionFailed);

    std::unique_ptr<SaveGameData> mData;
};

#undef KF_RECORD_PROPERTY
