/*
 * Shows one part through ShowPart with its character, and raises a counter in GlobalInfo when the
 * view awakes.
 */
#include "economy/rewards/Reward_PartNew.h"

#include <exception>

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Reward_PartNew)

void Reward_PartNew::Awake() {
    // Every part view of the run has its own spot for its rig.
    GlobalInfo::showCountPart += 1;
}

void Reward_PartNew::SetData(const OfferRewardInfoItem& entry) {
    const auto& characters = ConfigDataManager::configCharacters;
    if (!characters) return;
    // No range check comes first: an exception from the lookups or from ShowPart is caught and
    // logged as a missing part.
    try {
        const ConfigPart& part = characters->GetPartById(entry.intValue());
        ShowPart(part, characters->GetCharacterById(part.characterId));
    } catch (const std::exception&) {
        engine::Log::Error("Not found part id: ", entry.value);
    }
}
