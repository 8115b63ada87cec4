/*
 * Looks up the hero whose id is the entry's value and hands it to the base card's ShowCharacter.
 */
#include "economy/rewards/Reward_Char.h"

#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Reward_Char)

void Reward_Char::SetData(const OfferRewardInfoItem& entry) {
    const auto& characters = ConfigDataManager::configCharacters;
    const ConfigCharacter* character = characters ? characters->GetCharacterById(entry.intValue()) : nullptr;
    // A table that is not loaded and an unknown id end alike: an error is logged and the card
    // keeps what it showed.
    if (!character) {
        engine::Log::Error("Not found character id: ", entry.value);
        return;
    }
    ShowCharacter(*character);
}
