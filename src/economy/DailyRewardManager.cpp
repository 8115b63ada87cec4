/*
 * Keeps the player's day-bound progress in one record, mData, and rolls it over when the date of
 * the time source changes. SetData has to run first, since it fills the record and sizes the lists
 * that the other methods index. OnAllDataLoaded then starts a routine that calls CheckReset, which
 * hands a changed date to ChangeDay to advance the reward track and clear the tasks. Task and
 * booster operations go through Index and throw on a bad index, while the reward track ignores
 * one. Changes are reported to the save layer with SetDataChanged.
 */
#include "economy/DailyRewardManager.h"

#include <algorithm>
#include <stdexcept>

#include "data/tables/ConfigDailyReward.h"
#include "data/tables/ConfigDailyTask.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/TableEnums.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "framework/ProcessState.h"
#include "framework/save/SaveGameManager.h"
#include "framework/time/TimeServer.h"
#include "framework/util/Utility.h"

KF_REGISTER_RESET(DailyRewardManager::ResetForTests)

size_t DailyRewardManager::Index(int index, size_t size, const char* what) {
    // The sign is tested before the cast, because a negative int turns into a huge size_t.
    // Index(4, 4, "booster") throws "booster index 4 outside 0..3"; an empty list rejects any
    // index and reads "outside 0..-1".
    if (index < 0 || static_cast<size_t>(index) >= size)
        throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " outside 0.." +
                                std::to_string(static_cast<int>(size) - 1));
    return static_cast<size_t>(index);
}

int DailyRewardManager::DailyTaskCount() {
    // A loaded table without rows is treated like a missing one, so SetData still sizes the task
    // lists from the enum.
    if (ConfigDataManager::configDailyTask && !ConfigDataManager::configDailyTask->records.empty())
        return static_cast<int>(ConfigDataManager::configDailyTask->records.size());
    return static_cast<int>(eDailyTaskType::Num);
}

int DailyRewardManager::DailyRewardCount() {
    return ConfigDataManager::configDailyReward ? static_cast<int>(ConfigDataManager::configDailyReward->records.size())
                                                : 0;
}

// ---- saved block ------------------------------------------------------------------------------------------

engine::Json DailyRewardManager::GetData() { return engine::ToJson(mData); }

void DailyRewardManager::SetData(const std::string& data) {
    // Back to defaults first, so nothing of an earlier block survives an empty or unreadable text.
    mData = SaveGameData{};
    if (!data.empty()) {
        std::string error;
        // The text is read into a separate record and moved over on success; a read that fails
        // halfway cannot leave a mix in mData.
        SaveGameData read;
        if (engine::FromJsonText(data, read, &error)) mData = std::move(read);
        else engine::Log::Error("daily reward data cannot be read (", error, "); starting from defaults");
    }
    const size_t tasks = static_cast<size_t>(DailyTaskCount());
    // The lists grow but are not cut: 3 saved claims with 5 tasks gain two entries, while 6 saved
    // claims stay 6. Each pass extends both lists, so a claim and its counter keep the same index.
    while (mData.listClaimTask.size() < tasks) {
        mData.listClaimTask.push_back(false);
        mData.ListCounterDailyTask.push_back(0);
    }
    // A record whose counters fell short of its claims (edited by hand) still has one counter per claim.
    while (mData.ListCounterDailyTask.size() < mData.listClaimTask.size()) mData.ListCounterDailyTask.push_back(0);
    // Unlike the task lists, these are forced to exactly BoosterKinds entries: extra ones are
    // dropped, missing flags become true and missing counts 0.
    mData.listFreeBooster.resize(BoosterKinds, true);
    mData.statusBoosterCount.resize(BoosterKinds, 0);
    SetDataChanged(true);
}

void DailyRewardManager::OnAllDataLoaded() {
    // The save manager may load again (tests, a restored backup); one routine is enough.
    if (mCheckStarted) return;
    // This path leaves mCheckStarted false, so a later call can still start the routine once the
    // object is active.
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) {
        engine::Log::Error("DailyRewardManager: its object is inactive; the day never changes in this run");
        return;
    }
    mCheckStarted = true;
    StartCoroutine(CRCheckReset(CheckResetPeriod));
}

void DailyRewardManager::RegisterSaveData() { KFramework::SaveGameManager::I().RegisterMandatoryData(SaveKey, this); }

// ---- the day ----------------------------------------------------------------------------------------------

engine::Routine DailyRewardManager::CRCheckReset(float delay) {
    // The time source may not exist yet or may not have a valid time, so both are asked again at
    // each poll.
    co_await engine::WaitUntil([] {
        const KFramework::TimeServer* server = KFramework::TimeServer::I();
        return server != nullptr && server->IsServerTime();
    });
    // The first check comes as soon as the time is valid, not one delay later.
    for (;;) {
        CheckReset();
        co_await engine::WaitSeconds(delay);
    }
}

void DailyRewardManager::CheckReset() {
    const KFramework::TimeServer* server = KFramework::TimeServer::I();
    // Tested again although the routine has waited for it: the method is public, and the state may
    // differ on a later round.
    if (server == nullptr || !server->IsServerTime()) return;
    const DateTime now = server->CurrentDateTime();
    const int day = now.DayOfYear();
    const int year = now.Year();
    // Example: a block with day 45 and year -1, loaded on day 45, just takes the year. A new
    // record has day -1, which no date matches, so it goes on to ChangeDay.
    if (mData.currentYear < 0 && mData.currentDay == day) {
        // A block from before the year was kept, loaded on its own day: take this year, change nothing else,
        // so updating the game never grants a day.
        mData.currentYear = year;
        SetDataChanged(true);
        return;
    }
    // This tests for a different date, not a later one, so a clock that went back also changes the
    // day.
    if (day == mData.currentDay && year == mData.currentYear) return;
    ChangeDay(now);
}

void DailyRewardManager::ChangeDay(const DateTime& now) {
    // The new day must be stored before AddIndexDayDailyReward runs, because that method measures
    // its step from currentDay.
    mData.currentDay = now.DayOfYear();
    mData.currentYear = now.Year();
    mData.playedDate += 1;
    AddIndexDayDailyReward();
    std::fill(mData.listClaimTask.begin(), mData.listClaimTask.end(), false);
    std::fill(mData.ListCounterDailyTask.begin(), mData.ListCounterDailyTask.end(), 0);
    SetDataChanged(true);
}

void DailyRewardManager::AddIndexDayDailyReward() {
    // 0 means that no earlier day is known. Taking the day before gives a step of 1, so a new
    // record goes from indexDay -1 to 0.
    if (mData.backupIndexDay == 0) mData.backupIndexDay = mData.currentDay - 1;
    // A change of year gives a negative difference, and so a step of 1.
    const int step = std::clamp(mData.currentDay - mData.backupIndexDay, 1, MaxDayStep);
    // Without a table this is 0 and not -1, which keeps the clamp below valid: std::clamp needs
    // its upper bound to be no less than its lower one.
    const int lastRow = std::max(DailyRewardCount() - 1, 0);
    // Missed days count too: last seen on day 45 with indexDay 2, back on day 48, the step is 3
    // and indexDay becomes 5. The last row is the end of the track; it does not wrap.
    mData.indexDay = std::clamp(mData.indexDay + step, 0, lastRow);
    mData.backupIndexDay = mData.currentDay;
    const auto& claims = mData.listStatusClaim;
    const auto firstOpen = std::find(claims.begin(), claims.end(), false);
    // Points at the first unclaimed row: claims of true, true, false give 2. With all rows
    // claimed, or no list yet, the old value stays.
    if (firstOpen != claims.end()) mData.indexClaimDailyReward = static_cast<int32_t>(firstOpen - claims.begin());
    mData.dayOfferPack += 1;
    // Runs through 0..6: the initial -1 becomes 0 on the first day change, and 6 is followed by 0.
    if (mData.dayOfferPack >= 7) mData.dayOfferPack = 0;
    SetDataChanged(true);
}

double DailyRewardManager::NextResetRemainSeconds() const {
    const KFramework::TimeServer* server = KFramework::TimeServer::I();
    // Without a time server the utility clock stands in, so a countdown still has a value to show.
    const DateTime now = server ? server->CurrentDateTime() : KFramework::Utility::GetCurrentTime();
    // Date() is the start of today, so 23:00:00 gives 3600, and exactly midnight gives the full
    // 86400.
    return (now.Date().AddDays(1) - now).TotalSeconds();
}

bool DailyRewardManager::GetStatusClaimDailyReward(int indexDay) const {
    return indexDay >= 0 && static_cast<size_t>(indexDay) < mData.listStatusClaim.size() &&
           mData.listStatusClaim[static_cast<size_t>(indexDay)];
}

void DailyRewardManager::SetStatusClaimDailyReward(int indexDay) {
    if (indexDay < 0 || static_cast<size_t>(indexDay) >= mData.listStatusClaim.size()) return;
    mData.listStatusClaim[static_cast<size_t>(indexDay)] = true;
    // The flag is set before the event goes out, so listeners that read the claims see the new
    // state.
    EventUpdateUIDailyReward.Invoke();
    SetDataChanged(true);
}

void DailyRewardManager::AddStatusClaimDailyReward(int length) {
    // A list that is already long enough is left alone and not marked as changed.
    if (length <= 0 || mData.listStatusClaim.size() >= static_cast<size_t>(length)) return;
    mData.listStatusClaim.resize(static_cast<size_t>(length), false);
    SetDataChanged(true);
}

int DailyRewardManager::CounterStatusClaimDailyReward() const {
    return static_cast<int>(std::count(mData.listStatusClaim.begin(), mData.listStatusClaim.end(), true));
}

// ---- daily tasks ------------------------------------------------------------------------------------------

int DailyRewardManager::GetCounterDailyTask(int index) const {
    return mData.ListCounterDailyTask[Index(index, mData.ListCounterDailyTask.size(), "daily task")];
}

// No target is applied here, so the counter goes on rising after a task is complete.
void DailyRewardManager::CounterDailyTask(int index) {
    mData.ListCounterDailyTask[Index(index, mData.ListCounterDailyTask.size(), "daily task")] += 1;
    EventUpdateUIDailyTask.Invoke();
    SetDataChanged(true);
}

// Unlike CounterDailyTask this raises no UI event, so an open screen is not told.
void DailyRewardManager::ResetCounterdailyTask(int index) {
    mData.ListCounterDailyTask[Index(index, mData.ListCounterDailyTask.size(), "daily task")] = 0;
    SetDataChanged(true);
}

// With canSave false the counters are cleared in memory, but the block is not marked as changed.
void DailyRewardManager::ResetAllCounterDailyTask(bool canSave) {
    std::fill(mData.ListCounterDailyTask.begin(), mData.ListCounterDailyTask.end(), 0);
    if (canSave) SetDataChanged(true);
}

bool DailyRewardManager::GetClaimDailyTask(int index) const {
    return mData.listClaimTask[Index(index, mData.listClaimTask.size(), "daily task")];
}

// Sets the flag alone: it neither compares the counter with a target nor grants the reward, so
// both are up to the caller.
void DailyRewardManager::ClaimDailyTask(int index) {
    mData.listClaimTask[Index(index, mData.listClaimTask.size(), "daily task")] = true;
    SetDataChanged(true);
}

void DailyRewardManager::ResetAllStatusClaimDailyTask(bool canSave) {
    std::fill(mData.listClaimTask.begin(), mData.listClaimTask.end(), false);
    if (canSave) SetDataChanged(true);
}

// ---- boosters ---------------------------------------------------------------------------------------------

int DailyRewardManager::GetBoosterCount(int index) const {
    return mData.statusBoosterCount[Index(index, mData.statusBoosterCount.size(), "booster")];
}

void DailyRewardManager::AddBooster(int index, int amount) {
    mData.statusBoosterCount[Index(index, mData.statusBoosterCount.size(), "booster")] += amount;
    SetDataChanged(true);
}

void DailyRewardManager::UseBooster(int index, int amount) {
    int32_t& count = mData.statusBoosterCount[Index(index, mData.statusBoosterCount.size(), "booster")];
    // Using 5 with 2 owned leaves 0, without telling the caller that there were too few.
    count = std::max(count - amount, 0);
    SetDataChanged(true);
}

bool DailyRewardManager::GetFreeBooster(int index) const {
    return mData.listFreeBooster[Index(index, mData.listFreeBooster.size(), "booster")];
}

void DailyRewardManager::ChangeFreeAds(bool status) {
    std::fill(mData.listFreeBooster.begin(), mData.listFreeBooster.end(), status);
    SetDataChanged(true);
}

bool DailyRewardManager::GetStatusBooster(int index) const { return statusBooster[Index(index, BoosterKinds, "booster")]; }

void DailyRewardManager::SetStatusBooster(int index) {
    // This array lives outside mData, so SetData does not reset it; ResetAllStatusBooster does.
    statusBooster[Index(index, BoosterKinds, "booster")] = true;
    SetDataChanged(true);
}

void DailyRewardManager::ResetAllStatusBooster() {
    for (bool& on : statusBooster) on = false;
    SetDataChanged(true);
}

void DailyRewardManager::SetDayOfferPack(int value) {
    // Stored without a range check; the next day change adds 1 to it, and a result of 7 or more
    // becomes 0.
    mData.dayOfferPack = value;
    SetDataChanged(true);
}

KF_REGISTER_COMPONENT(DailyRewardManager)
