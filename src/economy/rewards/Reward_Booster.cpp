/*
 * Resolves the entry's text to a booster kind, finds that kind's row in the booster table and
 * fills the icon and the name. Both lookups finish before either widget is touched, so a failure
 * leaves the previous display whole.
 */
#include "economy/rewards/Reward_Booster.h"

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Reward_Booster)

void Reward_Booster::SetData(const OfferRewardInfoItem& entry) {
    const auto kind = RewardRules::BoosterFromName(entry.value);
    if (!kind) {
        engine::Log::Error("Wrong booster type ", entry.value);
        return;
    }
    const ConfigBoosterRecord* row = nullptr;
    if (ConfigDataManager::configBooster)
        for (const auto& r : ConfigDataManager::configBooster->records)
            if (r.boosterType == *kind) {
                row = &r;
                break;
            }
    // Reached with no row both when the table is not loaded and when it has no record of this
    // kind.
    if (!row) {
        engine::Log::Error("Not found booster ", entry.value);
        return;
    }
    if (icon) icon->SetSprite(row->icon.name);
    if (textName) textName->SetTerm(GlobalInfo::GetCoverBoosterContentXlat(*kind));
}
