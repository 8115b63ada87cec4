/*
 * Answers questions about heroes and parts by position, by id, or by filtering the part table in
 * order. Results are pointers or references into the table's own vectors, so they hold only while
 * those vectors are not resized or reloaded. The shop query without arguments takes its lock test
 * from the loaded player record.
 */
#include "data/tables/ConfigCharacters.h"

#include <stdexcept>

#include "data/record/GameData.h"

namespace {
[[noreturn]] void BadPartId(int32_t partId, size_t count) {
    throw std::out_of_range("part id " + std::to_string(partId) + " is outside the part table (" +
                            std::to_string(count) + " parts)");
}
} // namespace

ConfigPart& ConfigCharacters::GetPartById(int32_t partId) {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (partId < 0 || static_cast<size_t>(partId) >= parts.size()) BadPartId(partId, parts.size());
    return parts[static_cast<size_t>(partId)];
}

const ConfigPart& ConfigCharacters::GetPartById(int32_t partId) const {
    if (partId < 0 || static_cast<size_t>(partId) >= parts.size()) BadPartId(partId, parts.size());
    return parts[static_cast<size_t>(partId)];
}

const ConfigCharacter* ConfigCharacters::GetCharacterById(int32_t characterId) const {
    for (const auto& c : characters)
        if (c.characterId == characterId) return &c;
    return nullptr;
}

std::vector<const ConfigPart*> ConfigCharacters::GetPartsByCharacterId(int32_t characterId) const {
    std::vector<const ConfigPart*> out;
    for (const auto& p : parts)
        if (p.characterId == characterId) out.push_back(&p);
    return out;
}

std::vector<const ConfigPart*> ConfigCharacters::GetListPartsToBuy(const std::function<bool(const ConfigPart&)>& isLocked) const {
    std::vector<const ConfigPart*> locked;
    for (const auto& p : parts)
        if (isLocked(p)) locked.push_back(&p);
    std::vector<const ConfigPart*> out;
    // Filtering waits until every part has been asked, since asking may create a missing unlock
    // record.
    for (const ConfigPart* p : locked)
        if ((p->bonusPercentHp > 0 || p->bonusPercentDmg > 0) &&
            (p->unlockType == eUnlockType::Ads || p->unlockType == eUnlockType::Coin))
            out.push_back(p);
    return out;
}

std::vector<const ConfigPart*> ConfigCharacters::GetListPartsToBuy() const {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) throw std::logic_error("the parts to buy need the loaded player record");
    return GetListPartsToBuy([data](const ConfigPart& p) { return !data->GetPartUnlockSave(p.partId)->unlocked; });
}

const ConfigPart* ConfigCharacters::GetPartByStoryProgress(int32_t progress) const {
    const ConfigPart* best = nullptr;
    // The strict comparison below makes 999 the largest accepted gap.
    int64_t bestDiff = 1000;
    for (const auto& p : parts) {
        if (p.unlockType != eUnlockType::BattlePass) continue;
        // Widened so extreme values cannot overflow. Progress 12 against prices 10, 15 and 20
        // gives -2, 3 and 8, so the part priced 15 wins.
        int64_t diff = static_cast<int64_t>(p.unlockPrice) - progress;
        if (diff >= 0 && diff < bestDiff) {
            best = &p;
            bestDiff = diff;
        }
    }
    return best;
}
