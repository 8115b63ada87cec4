#pragma once
// The owner of the player's day-bound state, saved as the block "dailyreward": the calendar day, the daily
// reward track (one slot per ConfigDailyReward row), today's task counters and claims, the owned boosters,
// the free-booster flags, the main offer's day counter and the boosters switched on for the coming battle.
// Every screen that shows or changes this state goes through the operations below.
//
// Days are UTC days read from the time source. The day changes when the UTC date changes (year and day of
// the year, so a player back on the same date a year later gets a new day); the countdowns run to the next
// UTC midnight. The check runs when the block is loaded and then every 60 s of game time.
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/SingletonMono.h"

class DateTime;

class DailyRewardManager : public KFramework::SingletonMono<DailyRewardManager>, public KFramework::ISaveData {
public:
    static constexpr const char* SaveKey = "dailyreward";
    static constexpr int BoosterKinds = 4; // HP, DMG, MP, JS
    static constexpr float CheckResetPeriod = 60.0f;
    static constexpr int MaxDayStep = 99;

    struct SaveGameData {
        int32_t currentDay = -1;
        int32_t playedDate = -1;
        int32_t indexDay = -1;
        int32_t backupIndexDay = 0;
        std::vector<bool> listStatusClaim;
        int32_t indexClaimDailyReward = 0;
        std::vector<bool> listClaimTask;
        std::vector<int32_t> ListCounterDailyTask;
        std::vector<bool> listFreeBooster{true, true, true, true};
        std::vector<int32_t> statusBoosterCount{0, 0, 0, 0};
        int32_t dayOfferPack = -1;
        // The UTC year of currentDay; -1 in blocks saved before the year was kept.
        int32_t currentYear = -1;
        KF_FIELDS(SaveGameData, currentDay, playedDate, indexDay, backupIndexDay, listStatusClaim,
                  indexClaimDailyReward, listClaimTask, ListCounterDailyTask, listFreeBooster, statusBoosterCount,
                  dayOfferPack, currentYear)
    };

    // ---- saved block ----
    engine::Json GetData() override;
    // Empty text builds the defaults; a text that does not read as the record is logged and gives defaults.
    // Then the task lists grow to one entry per daily task.
    void SetData(const std::string& data) override;
    // Starts the day-change routine (once per manager).
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;

    const SaveGameData& Data() const { return mData; }
    // Days played: the day changes seen (0 on the first day, -1 before the first check).
    int PlayedDay() const { return mData.playedDate; }

    // ---- the day and the daily reward track ----
    // The day-change check against the time source; nothing when it has no valid time.
    void CheckReset();
    // Repeats CheckReset every `delay` seconds of game time for as long as the manager lives.
    engine::Routine CRCheckReset(float delay);
    // Seconds from now (UTC) to the next UTC midnight: above 0, at most 86400.
    double NextResetRemainSeconds() const;
    int indexClaimDailyReward() const { return mData.indexClaimDailyReward; }
    // False for a row outside the claim list.
    bool GetStatusClaimDailyReward(int indexDay) const;
    // Sets the row's flag and raises EventUpdateUIDailyReward; nothing for a row outside the list.
    void SetStatusClaimDailyReward(int indexDay);
    // Grows the claim list to `length` unclaimed entries; never shrinks it.
    void AddStatusClaimDailyReward(int length);
    int CounterStatusClaimDailyReward() const;
    int GetIndexDayDailyReward() const { return mData.indexDay; }
    int GetCurrentDay() const { return mData.currentDay; }

    // ---- daily tasks (index = eDailyTaskType); std::out_of_range outside the lists ----
    int GetCounterDailyTask(int index) const;
    void CounterDailyTask(int index);
    void ResetCounterdailyTask(int index);
    void ResetAllCounterDailyTask(bool canSave);
    bool GetClaimDailyTask(int index) const;
    void ClaimDailyTask(int index);
    void ResetAllStatusClaimDailyTask(bool canSave);

    // ---- boosters (index = BoosterType); std::out_of_range outside 0..3 ----
    int GetBoosterCount(int index) const;
    void AddBooster(int index, int amount);
    // Never takes the count below 0.
    void UseBooster(int index, int amount);
    bool GetFreeBooster(int index) const;
    void ChangeFreeAds(bool status);
    // Whether the booster is switched on for the coming battle (not saved).
    bool GetStatusBooster(int index) const;
    void SetStatusBooster(int index);
    void ResetAllStatusBooster();
    // The booster popup calls it with its row count when it is built; there is nothing to size.
    void AddStatusBooster(int /*value*/) {}

    // ---- the main offer's day (0..6; -1 before the first day change) ----
    int dayOfferPack() const { return mData.dayOfferPack; }
    void SetDayOfferPack(int value);

    // The number of daily tasks: the rows of the task table when it is loaded, else one per task type.
    static int DailyTaskCount();
    // The rows of the daily reward table (0 when it is not loaded).
    static int DailyRewardCount();

    inline static GameEvent<> EventUpdateUIDailyReward{"EventUpdateUIDailyReward"};
    inline static GameEvent<> EventUpdateUIDailyTask{"EventUpdateUIDailyTask"};
    // A day of the track was claimed in the daily popup (the notifications schedule the next day's reminder).
    inline static GameEvent<> EventDailyRewardClaimed{"EventDailyRewardClaimed"};
    // The instance and the events' listeners.
    static void ResetForTests() {
        SingletonMono::ResetForTests();
        EventUpdateUIDailyReward.Clear();
        EventUpdateUIDailyTask.Clear();
        EventDailyRewardClaimed.Clear();
    }

private:
    static size_t Index(int index, size_t size, const char* what);
    void ChangeDay(const DateTime& now);
    void AddIndexDayDailyReward();

    SaveGameData mData;
    bool statusBooster[BoosterKinds] = {false, false, false, false};
    bool mCheckStarted = false;
};
