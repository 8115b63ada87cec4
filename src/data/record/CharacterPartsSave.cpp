#include "data/record/CharacterPartsSave.h"

#include <algorithm>

CharacterPartsSave::CharacterPartsSave(std::span<const int> inPartsId, bool inIsWeaponPart, bool inIsFullPartChar)
    : isWeaponPart(inIsWeaponPart), mIsFullPartChar(inIsFullPartChar) {
    const size_t n = std::min(inPartsId.size(), partsId.size());
    std::copy_n(inPartsId.begin(), n, partsId.begin());
}

bool CharacterPartsSave::IsContainPartId(int partId) const {
    return std::find(partsId.begin(), partsId.end(), partId) != partsId.end();
}
