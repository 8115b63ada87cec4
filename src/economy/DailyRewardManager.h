#pragma once
// The owner of the player's day-bound state (daily rewards, daily tasks, boosters), saved as the block
// "dailyreward". This is the part the framework and the player record rely on: the saved record, the block
// contract, the booster counts and flags, the task counters and claims, and the day count. The day-change
// routine and the daily screens' operations build on it.
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "engine/data/Reflect.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/SingletonMono.h"

class DailyRewardManager : public KFramework::SingletonMono<DailyRewardManager>, public KFramework::ISaveData {
public:
    static constexpr const char* SaveKey = "dailyreward";
    static constexpr int BoosterKinds = 4; // HP, DMG, MP, JS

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
        KF_FIELDS(SaveGameData, currentDay, playedDate, indexDay, backupIndexDay, listStatusClaim,
                  indexClaimDailyReward, listClaimTask, ListCounterDailyTask, listFreeBooster, statusBoosterCount,
                  dayOfferPack)
    };

    // ---- saved block ----
    engine::Json GetData() override;
    // Empty text builds the defaults; a text that does not read as the record is logged and gives defaults.
    // Then the task lists grow to one entry per daily task.
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;

    const SaveGameData& Data() const { return mData; }
    // Days played: the day changes seen (0 on the first day, -1 before the first check).
    int PlayedDay() const { return mData.playedDate; }

    // ---- daily tasks (index = eDailyTaskType); std::out_of_range outside the lists ----
    int GetCounterDailyTask(int index) const;
    void CounterDailyTask(int index);
    bool GetClaimDailyTask(int index) const;

    // ---- boosters (index = BoosterType); std::out_of_range outside 0..3 ----
    int GetBoosterCount(int index) const;
    void AddBooster(int index, int amount);
    // Whether the booster is switched on for the coming battle (not saved).
    bool GetStatusBooster(int index) const;
    void SetStatusBooster(int index);
    void ResetAllStatusBooster();

    // The number of daily tasks: the rows of the task table when it is loaded, else one per task type.
    static int DailyTaskCount();

    inline static GameEvent<> EventUpdateUIDailyReward{"EventUpdateUIDailyReward"};
    inline static GameEvent<> EventUpdateUIDailyTask{"EventUpdateUIDailyTask"};
    static void ResetEventsForTests() {
        EventUpdateUIDailyReward.Clear();
        EventUpdateUIDailyTask.Clear();
    }

private:
    static size_t Index(int index, size_t size, const char* what);

    SaveGameData mData;
    bool statusBooster[BoosterKinds] = {false, false, false, false};
};
