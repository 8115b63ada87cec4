/*
 * Checks, as a registered validator, that the heroes of the first tutorial fight can pay for their
 * ultimate with the starting energy. TutorialHeroes turns two mapping ids into hero keys, and
 * CheckStartingEnergy looks them up in the power table and adds a message for a hero that costs
 * too much. Both read static tables, so the validator loads them first when they are not all
 * loaded.
 */
#include "screens/tutorial/TutorialBattleCheck.h"

#include <algorithm>

#include "data/record/CharacterPartsSave.h"
#include "data/record/SaveGameData.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigFighter.h"
#include "data/tables/GameLoadData.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

namespace {

// The fighter the battle loader gives a first run.
constexpr int kFirstRunMappingId = 5;

} // namespace

// The first-run id comes first, then the id built from the default character parts. An id without
// a fighter record is skipped, a key that both share is listed once, and without a fighter table
// the list is empty.
std::vector<std::string> TutorialBattleCheck::TutorialHeroes() {
    std::vector<std::string> keys;
    const auto& fighters = ConfigDataManager::configFighter;
    if (!fighters) return keys;
    std::vector<int> mappings{kFirstRunMappingId};
    try {
        mappings.push_back(CharacterPartsSave(SaveGameData::DefaultCharacterParts, false, false).characterMappingId());
    } catch (const std::exception&) {
        // A broken part table is the tables' own error.
    }
    for (int id : mappings)
        if (const ConfigFighterRecord* r = fighters->GetByMappingId(id)) {
            const std::string key = r->CharacterKey();
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
    return keys;
}

void TutorialBattleCheck::CheckStartingEnergy(std::vector<std::string>& errors) {
    for (const std::string& key : TutorialHeroes()) {
        auto it = GameLoadData::allCharacterPower.find(key);
        if (it == GameLoadData::allCharacterPower.end() || !it->second) continue; // the roster check names it
        const int cost = it->second->UltimateMoveCost;
        // The limit is inclusive: a cost of 50 passes, 51 is reported.
        if (static_cast<float>(cost) > StartingEnergy)
            errors.push_back(engine::Resources::DisplayPath("CharacterPower/" + key) + ": $.UltimateMoveCost: " +
                             std::to_string(cost) + " is more than the 50 energy the first tutorial fight starts " +
                             "with: its ultimate lesson would wait forever");
    }
}

KF_REGISTER_VALIDATOR("battle tutorial", [](std::vector<std::string>& errors) {
    if (!ConfigDataManager::AllTablesLoaded()) ConfigDataManager::LoadAll();
    TutorialBattleCheck::CheckStartingEnergy(errors);
})
