/*
 * Works out a hero build's health, energy and damage from the part ids in its slots, and can fill
 * a slot with a random part. The stat getters share one path: SumOverSlots looks up each id in the
 * character table, a small lambda gives that part's share, and WithFullSet may raise the total.
 * Nothing is cached, so a changed slot shows in the next call. The character tables must be loaded
 * before these lookups, and the damage shown on screens needs the fighter table too.
 */
#include "data/record/CharacterPartsSave.h"

#include <algorithm>
#include <stdexcept>

#include "data/record/RecordServices.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"

namespace {


// Sums one value over the six slots, in slot order, in single precision.
template <class F> float SumOverSlots(const std::array<int, PartSlotCount>& ids, F&& perPart) {
    const ConfigCharacters& table = ConfigDataManager::Characters();
    float sum = 0.0f;
    for (int id : ids) sum += perPart(table.GetPartById(id));
    return sum;
}

// A full set adds a quarter of the sum: 200 becomes 250.
float WithFullSet(float sum, bool fullSet) { return fullSet ? sum + sum * 0.25f : sum; }

// A tie goes to the even neighbour. An energy sum of 50 with a full set is 62.5 and comes out as
// 62, while 63.5 would give 64.
float ToWhole(float value) { return static_cast<float>(engine::RoundHalfEven(value)); }

} // namespace

CharacterPartsSave::CharacterPartsSave(std::span<const int> inPartsId, bool inIsWeaponPart, bool inIsFullPartChar)
    : isWeaponPart(inIsWeaponPart), mIsFullPartChar(inIsFullPartChar) {
    const size_t n = std::min(inPartsId.size(), partsId.size());
    std::copy_n(inPartsId.begin(), n, partsId.begin());
}

bool CharacterPartsSave::IsContainPartId(int partId) const {
    return std::find(partsId.begin(), partsId.end(), partId) != partsId.end();
}

int CharacterPartsSave::indexPart() const {
    return isWeaponPart && !RecordServices::I().IsInBattle() ? PartId(ePartType::R_Hand) : PartId(ePartType::Body);
}

int CharacterPartsSave::characterId() const { return ConfigDataManager::Characters().GetPartById(indexPart()).characterId; }

int CharacterPartsSave::characterMappingId() const {
    const int id = characterId();
    for (const ConfigCharacter& hero : ConfigDataManager::Characters().characters)
        if (hero.characterId == id) return hero.mappingId;
    throw std::out_of_range("no hero record for character " + std::to_string(id));
}

float CharacterPartsSave::GetHp() const {
    // The bonus is a fraction, not a whole percentage: 100 hp with a bonus of 0.5 counts as 150.
    const float sum = SumOverSlots(partsId, [](const ConfigPart& p) { return p.hp + p.hp * p.bonusPercentHp; });
    return WithFullSet(sum, mIsFullPartChar);
}

float CharacterPartsSave::GetMaxHp() const {
    // The ceiling uses a fixed factor in place of the part's own bonus and leaves the full-set
    // flag out, so 100 hp counts as 700.
    return SumOverSlots(partsId, [](const ConfigPart& p) { return p.hp + p.hp * 6.0f; });
}

float CharacterPartsSave::GetMp() const {
    const float sum = SumOverSlots(partsId, [](const ConfigPart& p) { return p.energy; });
    return ToWhole(WithFullSet(sum, mIsFullPartChar));
}

float CharacterPartsSave::GetMaxMp() const {
    return ToWhole(SumOverSlots(partsId, [](const ConfigPart& p) { return p.energy + p.energy * 6.0f; }));
}

float CharacterPartsSave::GetDmg() const {
    const float sum = SumOverSlots(partsId, [](const ConfigPart& p) { return p.dmg + p.dmg * p.bonusPercentDmg; });
    return WithFullSet(sum, mIsFullPartChar);
}

float CharacterPartsSave::GetMaxDmg() const {
    return SumOverSlots(partsId, [](const ConfigPart& p) { return p.dmg + p.dmg * 6.0f; });
}

float CharacterPartsSave::GetDmgUI() const {
    float d = GetDmg();
    if (!ConfigDataManager::configFighter) throw std::logic_error("the fighter table is not loaded");
    // The hero comes from indexPart, so for a weapon build the fighter found here can differ
    // inside and outside a battle.
    const int mappingId = characterMappingId();
    const ConfigFighterRecord* fighter = ConfigDataManager::configFighter->GetByMappingId(mappingId);
    if (fighter == nullptr) throw std::out_of_range("no fighter record for mapping " + std::to_string(mappingId));
    const CharacterPower& power = GameLoadData::Power(fighter->CharacterKey());
    for (const HitPowerConfigRecord& hit : power.records) {
        const int id = static_cast<int>(hit.id);
        if (id == 0 || id == 1 || id == 2 || id == 49) continue;
        d += static_cast<float>(hit.dame);
    }
    return WithFullSet(d, mIsFullPartChar);
}

void CharacterPartsSave::RandomPart(ePartType type) {
    std::vector<const ConfigPart*> candidates;
    for (const ConfigPart& p : ConfigDataManager::Characters().parts)
        if (p.rarity == eRarity::Common && p.partType == type) candidates.push_back(&p);
    if (candidates.empty()) throw std::out_of_range("no Common part for that slot");
    // SetPartId indexes the array without a check, so a type with no slot has to be stopped before
    // it.
    if (!IsValidPartSlot(static_cast<int>(type))) throw std::out_of_range("not a build slot");
    // The index relies on Range leaving out its upper bound: with three candidates only 0, 1 and 2
    // may come back.
    const ConfigPart& pick =
        *candidates[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(candidates.size())))];
    SetPartId(type, pick.partId);
    if (type == ePartType::R_Hand || type == ePartType::L_Hand) isWeaponPart = pick.isWeaponPart;
}
