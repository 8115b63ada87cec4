#pragma once
// One body part of the roster: which hero and slot it belongs to, what it adds to a build, and how it is
// unlocked. A part's id is its position in the part table; a hero's six parts have consecutive ids in slot
// order, so a right hand or foot is followed by its left twin.
#include <cstdint>
#include <string>

#include "data/tables/TableEnums.h"
#include "engine/data/Reflect.h"

struct ConfigPart {
    std::string mappingName;
    int32_t partId = 0;
    int32_t characterId = 0;
    ePartType partType = ePartType::Body;
    float hp = 0.0f;
    float energy = 0.0f;
    float dmg = 0.0f;
    int32_t unlockPrice = 0;
    eUnlockType unlockType = eUnlockType::Free;
    eRarity rarity = eRarity::Common;
    int32_t sortPriority = 0;
    bool isOtherPart = false;
    bool isWeaponPart = false;
    float bonusPercentHp = 0.0f;
    float bonusPercentDmg = 0.0f;

    ConfigPart() = default;
    ConfigPart(const ConfigPart&) = default;
    ConfigPart& operator=(const ConfigPart&) = default;

    eRarity Rarity() const { return rarity; }
    // The display name of the part's slot (ConfigDataManager::partNames).
    std::string PartName() const;

    KF_FIELDS(ConfigPart, mappingName, partId, characterId, partType, hp, energy, dmg, unlockPrice, unlockType, rarity,
              sortPriority, isOtherPart, isWeaponPart, bonusPercentHp, bonusPercentDmg)
};
