/*
 * Switches a notification object by whether a battle-pass column has a gift ready. UpdateUI starts
 * a routine that waits for the columns to exist and then looks once, so a later claim needs
 * another UpdateUI call.
 */
#include "economy/battlepass/NotifyBattlePass.h"

#include "economy/battlepass/BattlePassMenuNew.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(NotifyBattlePass)

bool NotifyBattlePass::AnyGiftReady() {
    const BattlePassMenuNew* pass = BattlePassMenuNew::I();
    if (!pass) return false;
    const auto& columns = pass->listColumnGiftInfo;
    // Both limits count: with 10 columns and a lengthListConfig of 8, the last index read is 7.
    for (int i = 0; i < pass->lengthListConfig && i < static_cast<int>(columns.size()); ++i)
        if (const ColumnGiftInfo* c = columns[static_cast<size_t>(i)].Get())
            if (c->AdGiftsReady() || c->LevelGiftReady()) return true;
    return false;
}

void NotifyBattlePass::UpdateUI() {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    // Ends an earlier wait, so repeated calls do not pile up routines.
    mRoutine.Stop();
    mRoutine = StartCoroutine(CRUpdate());
}

engine::Routine NotifyBattlePass::CRUpdate() {
    while (true) {
        const BattlePassMenuNew* pass = BattlePassMenuNew::I();
        if (pass && !pass->listColumnGiftInfo.empty()) break;
        co_await engine::NextFrame();
    }
    if (imgNotification) imgNotification->SetActive(AnyGiftReady());
}
