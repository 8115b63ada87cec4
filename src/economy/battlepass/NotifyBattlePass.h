#pragma once
// The hub's red dot for the battle pass: on while some column of the shown season has its ad gifts or its
// level gift ready. The hub calls UpdateUI whenever it shows its battle-pass button; the dot waits, frame by
// frame, until the battle pass has built its columns.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "framework/ui/BaseUIComp.h"

class NotifyBattlePass : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> imgNotification;
    KF_FIELDS(NotifyBattlePass, imgNotification)

    void UpdateUI();
    static bool AnyGiftReady();

private:
    engine::Routine CRUpdate();
    engine::RoutineHandle mRoutine;
};
