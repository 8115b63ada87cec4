/*
 * Finds preview poses by linear search, with single-part overrides kept apart from the general
 * poses.
 */
#include "data/tables/ConfigPosAndSizePartUI.h"

const ConfigPosAndSizePartUIRecord* ConfigPosAndSizePartUI::GetSpecialPart(int32_t partId) const {
    for (const auto& r : specialParts)
        if (r.partId == partId) return &r;
    return nullptr;
}

const ConfigPosAndSizePartUIRecord* ConfigPosAndSizePartUI::GetPose(ePartType type, bool isWeapon, bool inMainMenu,
                                                                    bool isAnimalPart, bool inWinPopup) const {
    // All five values must match exactly; a missing combination gives null and does not fall back
    // to a pose with fewer flags.
    for (const auto& r : records)
        if (r.partType == type && r.isWeapont == isWeapon && r.inMainMenu == inMainMenu &&
            r.isAnimalPart == isAnimalPart && r.inWinPopup == inWinPopup)
            return &r;
    return nullptr;
}
