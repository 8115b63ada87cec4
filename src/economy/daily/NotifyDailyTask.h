#pragma once
// The hub's red dot for the daily tasks: on while some task has reached its target and is not claimed. It
// follows the task counters only while it is enabled.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/ui/BaseUIComp.h"

class NotifyDailyTask : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> imgNotification;
    KF_FIELDS(NotifyDailyTask, imgNotification)

    void UpdateUI();
    // Some row has reached its target and is not claimed.
    static bool AnyTaskReady();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int mListener = 0;
};
