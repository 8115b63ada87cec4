#pragma once
// A hero build: six part ids indexed by ePartType, the weapon flag and the full-set flag, with the stats the
// build gets from the part table.
#include <array>
#include <span>

#include "data/record/RecordEnums.h"
#include "engine/data/Json.h"

class CharacterPartsSave {
public:
    std::array<int, PartSlotCount> partsId{};
    bool isWeaponPart = false;

    CharacterPartsSave() = default;
    // Copies the given ids from slot 0; a shorter list leaves the other slots at 0, extra ids are ignored.
    CharacterPartsSave(std::span<const int> inPartsId, bool inIsWeaponPart, bool inIsFullPartChar);

    // Set by the parts rig when all six parts belong to one hero; never saved.
    bool isFullPartChar() const { return mIsFullPartChar; }
    void SetIsFullPartChar(bool value) { mIsFullPartChar = value; }

    int PartId(ePartType slot) const { return partsId[static_cast<size_t>(slot)]; }
    void SetPartId(ePartType slot, int partId) { partsId[static_cast<size_t>(slot)] = partId; }
    bool IsContainPartId(int partId) const;

    // The part that names the build's hero: the right hand for a weapon build outside battles, else the body.
    int indexPart() const;
    int characterId() const;
    int characterMappingId() const;

    float GetHp() const;
    float GetMaxHp() const;
    float GetMp() const;
    float GetMaxMp() const;
    float GetDmg() const;
    float GetDmgUI() const;
    float GetMaxDmg() const;

    // Puts a random Common part of the type into its slot (hands also take the part's weapon flag).
    void RandomPart(ePartType type);

    bool SameSave(const CharacterPartsSave& o) const { return partsId == o.partsId && isWeaponPart == o.isWeaponPart; }

    KF_FIELDS(CharacterPartsSave, partsId, isWeaponPart)

private:
    bool mIsFullPartChar = false;
};
