#include "economy/DailyRewardManager.h"

#include <stdexcept>

#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigDailyTask.h"
#include "data/tables/TableEnums.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "framework/save/SaveGameManager.h"

size_t DailyRewardManager::Index(int index, size_t size, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= size)
        throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " outside 0.." +
                                std::to_string(static_cast<int>(size) - 1));
    return static_cast<size_t>(index);
}

int DailyRewardManager::DailyTaskCount() {
    if (ConfigDataManager::configDailyTask && !ConfigDataManager::configDailyTask->records.empty())
        return static_cast<int>(ConfigDataManager::configDailyTask->records.size());
    return static_cast<int>(eDailyTaskType::Num);
}

engine::Json DailyRewardManager::GetData() { return engine::ToJson(mData); }

void DailyRewardManager::SetData(const std::string& data) {
    mData = SaveGameData{};
    if (!data.empty()) {
        std::string error;
        SaveGameData read;
        if (engine::FromJsonText(data, read, &error)) mData = std::move(read);
        else engine::Log::Error("daily reward data cannot be read (", error, "); starting from defaults");
    }
    const size_t tasks = static_cast<size_t>(DailyTaskCount());
    while (mData.listClaimTask.size() < tasks) {
        mData.listClaimTask.push_back(false);
        mData.ListCounterDailyTask.push_back(0);
    }
    // A record whose counters fell short of its claims (edited by hand) still has one counter per claim.
    while (mData.ListCounterDailyTask.size() < mData.listClaimTask.size()) mData.ListCounterDailyTask.push_back(0);
    mData.listFreeBooster.resize(BoosterKinds, true);
    mData.statusBoosterCount.resize(BoosterKinds, 0);
    SetDataChanged(true);
}

void DailyRewardManager::RegisterSaveData() { KFramework::SaveGameManager::I().RegisterMandatoryData(SaveKey, this); }

int DailyRewardManager::GetCounterDailyTask(int index) const {
    return mData.ListCounterDailyTask[Index(index, mData.ListCounterDailyTask.size(), "daily task")];
}

void DailyRewardManager::CounterDailyTask(int index) {
    mData.ListCounterDailyTask[Index(index, mData.ListCounterDailyTask.size(), "daily task")] += 1;
    EventUpdateUIDailyTask.Invoke();
    SetDataChanged(true);
}

bool DailyRewardManager::GetClaimDailyTask(int index) const {
    return mData.listClaimTask[Index(index, mData.listClaimTask.size(), "daily task")];
}

int DailyRewardManager::GetBoosterCount(int index) const {
    return mData.statusBoosterCount[Index(index, mData.statusBoosterCount.size(), "booster")];
}

void DailyRewardManager::AddBooster(int index, int amount) {
    mData.statusBoosterCount[Index(index, mData.statusBoosterCount.size(), "booster")] += amount;
    SetDataChanged(true);
}

bool DailyRewardManager::GetStatusBooster(int index) const { return statusBooster[Index(index, BoosterKinds, "booster")]; }

void DailyRewardManager::SetStatusBooster(int index) {
    statusBooster[Index(index, BoosterKinds, "booster")] = true;
    SetDataChanged(true);
}

void DailyRewardManager::ResetAllStatusBooster() {
    for (bool& on : statusBooster) on = false;
    SetDataChanged(true);
}

KF_REGISTER_COMPONENT(DailyRewardManager)
