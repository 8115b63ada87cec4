#include "economy/rewards/Reward_PartNew.h"

#include <exception>

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Reward_PartNew)

namespace {
const ConfigPosAndSizePartUIRecord* FirstOfType(const ConfigPosAndSizePartUI& table, ePartType type,
                                                bool (*match)(const ConfigPosAndSizePartUIRecord&)) {
    for (const auto& r : table.records)
        if (r.partType == type && match(r)) return &r;
    return nullptr;
}
} // namespace

void Reward_PartNew::Awake() {
    // Every part view of the run has its own spot for its rig.
    GlobalInfo::showCountPart += 1;
}

const ConfigPosAndSizePartUIRecord* Reward_PartNew::FindPlacement(const ConfigPosAndSizePartUI& table,
                                                                  const ConfigPart& part) {
    auto any = [](const ConfigPosAndSizePartUIRecord&) { return true; };
    auto animal = [](const ConfigPosAndSizePartUIRecord& r) { return r.isAnimalPart; };
    auto weapon = [](const ConfigPosAndSizePartUIRecord& r) { return r.isWeapont; };
    if (const ConfigPosAndSizePartUIRecord* special = table.GetSpecialPart(part.partId))
        return part.isOtherPart ? FirstOfType(table, part.partType, animal) : special;
    if (part.isWeaponPart) return FirstOfType(table, part.partType, weapon);
    return FirstOfType(table, part.partType, part.isOtherPart ? +animal : +any);
}

void Reward_PartNew::SetData(const OfferRewardInfoItem& entry) {
    const auto& characters = ConfigDataManager::configCharacters;
    if (!characters) return;
    try {
        const ConfigPart& part = characters->GetPartById(entry.intValue());
        ShowPart(part, characters->GetCharacterById(part.characterId));
        mPlacement.reset();
        if (ConfigDataManager::configPosAndSizePartUI)
            if (const auto* r = FindPlacement(*ConfigDataManager::configPosAndSizePartUI, part)) mPlacement = *r;
    } catch (const std::exception&) {
        engine::Log::Error("Not found part id: ", entry.value);
    }
}
