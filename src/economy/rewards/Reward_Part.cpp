/*
 * Turns a reward entry into a model card by looking up its part and that part's character for
 * ShowPart.
 */
#include "economy/rewards/Reward_Part.h"

#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Reward_Part)

void Reward_Part::SetData(const OfferRewardInfoItem& entry) {
    const auto& characters = ConfigDataManager::configCharacters;
    if (!characters) return;
    const int id = entry.intValue();
    // Ids must lie inside the table: with 40 parts, 39 passes and 40 is logged.
    if (id < 0 || static_cast<size_t>(id) >= characters->parts.size()) {
        engine::Log::Error("Not found part id: ", entry.value);
        return;
    }
    const ConfigPart& part = characters->GetPartById(id);
    ShowPart(part, characters->GetCharacterById(part.characterId));
}
