/*
 * Compares the full name, case included, against each record in table order, so the first match
 * wins.
 */
#include "data/tables/ConfigIntroAnimationCharacter.h"

const AnimationCharacterInfoRecord* ConfigIntroAnimationCharacter::GetByCharacter(const std::string& mappingName) const {
    for (const auto& r : records)
        if (r.nameCharacter == mappingName) return &r;
    return nullptr;
}
