/*
 * Turns the notification object on while at least one daily task can be claimed, checked on enable
 * and again on each task event until disabled.
 */
#include "economy/daily/NotifyDailyTask.h"

#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(NotifyDailyTask)

void NotifyDailyTask::OnEnable() {
    engine::Ref<NotifyDailyTask> self(this);
    mListener = DailyRewardManager::EventUpdateUIDailyTask.Add([self] { if (self) self->UpdateUI(); });
    UpdateUI();
}

void NotifyDailyTask::OnDisable() {
    DailyRewardManager::EventUpdateUIDailyTask.Remove(mListener);
    mListener = 0;
}

bool NotifyDailyTask::AnyTaskReady() {
    const DailyRewardManager* daily = DailyRewardManager::I();
    const auto& table = ConfigDataManager::configDailyTask;
    if (!daily || !table) return false;
    const int rows = static_cast<int>(table->records.size());
    // Both the table and the saved claim list bound the loop, since their lengths may differ: with
    // 5 rows and 3 saved entries only tasks 0 to 2 are tested.
    for (int i = 0; i < rows && i < static_cast<int>(daily->Data().listClaimTask.size()); ++i)
        if (daily->GetCounterDailyTask(i) >= table->records[static_cast<size_t>(i)].targetPointReward &&
            !daily->GetClaimDailyTask(i))
            return true;
    return false;
}

void NotifyDailyTask::UpdateUI() {
    if (imgNotification) imgNotification->SetActive(AnyTaskReady());
}
