#pragma once
// The per-character assets, loaded once at start with the tables and kept for the run: each fighter's
// CharacterInfo and CharacterPower by character key, the character model templates by link name, the three
// base fighter templates, the clip cache of the animation overrides, the big boss's current moves and the
// idle controller of a part shown alone. Lookups of a missing key are the caller's error.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/BaseConfigHitData.h"
#include "data/tables/CharacterInfo.h"
#include "data/tables/CharacterPower.h"

namespace engine {
class Template;
class AnimatorController;
}

using CharacterTemplatePtr = std::shared_ptr<const engine::Template>;

class GameLoadData {
public:
    static std::map<std::string, std::shared_ptr<CharacterInfo>> allCharacterInfo;
    // An entry may be null: the character's power asset was missing when the cache was filled.
    static std::map<std::string, std::shared_ptr<CharacterPower>> allCharacterPower;
    // "Player", "Npc", "NpcBigBoss".
    static std::map<std::string, CharacterTemplatePtr> allBaseCharacterPrefabs;
    // Model templates by link name (heroes and big bosses); null when the template was missing.
    static std::map<std::string, CharacterTemplatePtr> allCharacterPrefabs;
    // Clip cache of the shared animation-override operations: clip name -> the name of the clip that replaces a
    // slot, or empty when no library has it (so a missing clip is looked up once per run).
    static std::map<std::string, std::string> allAnimOverride;
    static std::vector<HitDataPtr> listCurrentConfigCombatBigBoss;
    // The idle controller of a part shown alone.
    static std::shared_ptr<const engine::AnimatorController> idlePartControl;

    // The info or power of a character key; throws std::out_of_range naming the key when it is not cached.
    static CharacterInfo& Info(const std::string& key);
    static CharacterPower& Power(const std::string& key);

    // Empties every cache (tests, and before a reload).
    static void Reset();
};
