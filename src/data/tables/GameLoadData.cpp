/*
 * Defines the shared asset caches as static members that start out empty, with checked lookups for
 * two of them and one call that clears them together. Nothing here fills them.
 */
#include "data/tables/GameLoadData.h"

#include <stdexcept>

#include "engine/animation/AnimatorController.h"
#include "engine/data/Template.h"

std::map<std::string, std::shared_ptr<CharacterInfo>> GameLoadData::allCharacterInfo;
std::map<std::string, std::shared_ptr<CharacterPower>> GameLoadData::allCharacterPower;
std::map<std::string, CharacterTemplatePtr> GameLoadData::allBaseCharacterPrefabs;
std::map<std::string, CharacterTemplatePtr> GameLoadData::allCharacterPrefabs;
std::map<std::string, std::string> GameLoadData::allAnimOverride;
std::vector<HitDataPtr> GameLoadData::listCurrentConfigCombatBigBoss;
std::shared_ptr<const engine::AnimatorController> GameLoadData::idlePartControl;

CharacterInfo& GameLoadData::Info(const std::string& key) {
    auto it = allCharacterInfo.find(key);
    // Using find instead of operator[] keeps a failed lookup from adding a null entry; a stored
    // null counts as missing.
    if (it == allCharacterInfo.end() || !it->second) throw std::out_of_range("no CharacterInfo cached for '" + key + "'");
    return *it->second;
}

CharacterPower& GameLoadData::Power(const std::string& key) {
    auto it = allCharacterPower.find(key);
    if (it == allCharacterPower.end() || !it->second) throw std::out_of_range("no CharacterPower cached for '" + key + "'");
    return *it->second;
}

// Assets also held elsewhere outlive the reset, but a reference got from Info or Power does not
// keep its record alive.
void GameLoadData::Reset() {
    allCharacterInfo.clear();
    allCharacterPower.clear();
    allBaseCharacterPrefabs.clear();
    allCharacterPrefabs.clear();
    allAnimOverride.clear();
    listCurrentConfigCombatBigBoss.clear();
    idlePartControl.reset();
}
