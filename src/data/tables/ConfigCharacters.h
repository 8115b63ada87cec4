#pragma once
// The roster (asset "DataTable/ConfigCharacters"): the heroes, the part table and the preview pose of a lone
// part of each slot. A hero's `characterId` is its position in `characters`; a part's `partId` its position
// in `parts`.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "data/tables/AssetRef.h"
#include "data/tables/ConfigPart.h"
#include "data/tables/TableEnums.h"
#include "engine/data/Reflect.h"

struct ConfigCharacter {
    std::string mappingName;
    std::string characterName;
    int32_t characterId = 0;
    std::string idleAnim;
    int32_t mappingId = 0;
    MaterialRef matSkinEffect;

    KF_FIELDS(ConfigCharacter, mappingName, characterName, characterId, idleAnim, mappingId, matSkinEffect)
};

struct CharacterScaleAndRotate {
    ePartType type = ePartType::Body;
    glm::vec3 scale{1.0f, 1.0f, 1.0f};
    glm::vec3 rotate{0.0f, 0.0f, 0.0f};

    KF_FIELDS(CharacterScaleAndRotate, type, scale, rotate)
};

class ConfigCharacters {
public:
    std::vector<ConfigCharacter> characters;
    std::vector<ConfigPart> parts;
    std::vector<CharacterScaleAndRotate> scaleAndRotates;

    // The part at position partId; throws std::out_of_range for an id outside the table.
    ConfigPart& GetPartById(int32_t partId);
    const ConfigPart& GetPartById(int32_t partId) const;
    // First hero with that id, or null.
    const ConfigCharacter* GetCharacterById(int32_t characterId) const;
    // Every part of that hero, in table order.
    std::vector<const ConfigPart*> GetPartsByCharacterId(int32_t characterId) const;
    // Locked parts with an HP or damage bonus that can be had for ads or coins, in table order. `isLocked` is
    // asked for every part first (the player record answers it).
    std::vector<const ConfigPart*> GetListPartsToBuy(const std::function<bool(const ConfigPart&)>& isLocked) const;
    // The same, asking the player record (GameData) which parts are locked; it makes the unlock records it
    // lacks. Throws std::logic_error when no player record is loaded.
    std::vector<const ConfigPart*> GetListPartsToBuy() const;
    // Among battle-pass parts, the one whose price (a story level) is the nearest at or above the progress,
    // within 1000; the earlier part on a tie; null when none.
    const ConfigPart* GetPartByStoryProgress(int32_t progress) const;

    KF_FIELDS(ConfigCharacters, characters, parts, scaleAndRotates)
};
