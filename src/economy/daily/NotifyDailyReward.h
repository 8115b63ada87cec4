#pragma once
// The hub's red dot for the daily reward: on exactly while today's day is unclaimed. It follows the daily
// claims only while it is enabled.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/ui/BaseUIComp.h"

class NotifyDailyReward : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> imgNotification;
    KF_FIELDS(NotifyDailyReward, imgNotification)

    void UpdateUI();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int mListener = 0;
};
