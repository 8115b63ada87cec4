/*
 * Keeps the notification object in step with the daily-reward state by refreshing once on enable
 * and then on each manager event until disabled.
 */
#include "economy/daily/NotifyDailyReward.h"

#include "economy/DailyRewardManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(NotifyDailyReward)

void NotifyDailyReward::OnEnable() {
    engine::Ref<NotifyDailyReward> self(this);
    mListener = DailyRewardManager::EventUpdateUIDailyReward.Add([self] { if (self) self->UpdateUI(); });
    UpdateUI();
}

void NotifyDailyReward::OnDisable() {
    DailyRewardManager::EventUpdateUIDailyReward.Remove(mListener);
    mListener = 0;
}

void NotifyDailyReward::UpdateUI() {
    const DailyRewardManager* daily = DailyRewardManager::I();
    // The index is compared with the day count as well, so nothing waits past the last day: with 7
    // days, index 7 fails 7 < 7.
    const bool waiting = daily && !daily->GetStatusClaimDailyReward(daily->indexClaimDailyReward()) &&
                         daily->indexClaimDailyReward() < DailyRewardManager::DailyRewardCount();
    if (imgNotification) imgNotification->SetActive(waiting);
}
