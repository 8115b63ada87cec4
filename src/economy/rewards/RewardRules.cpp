/*
 * Answers ownership questions about parts and converts between booster names, booster kinds and
 * reward types. Until GameData exists and is loaded, both ownership checks answer false. The
 * booster lookups return an empty optional instead of BoosterType::None, so callers can test the
 * result directly in a condition.
 */
#include "economy/rewards/RewardRules.h"

#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/TableEnums.h"
#include "engine/core/Log.h"

bool RewardRules::OwnsPart(int partId) {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return false;
    try {
        // An id missing from the part table makes this lookup throw; the handler logs it and
        // reports the part as not owned.
        return data->GetPartUnlockSave(partId)->unlocked;
    } catch (const std::exception& e) {
        engine::Log::Error("reward: part ", partId, " is not in the part table (", e.what(), ")");
        return false;
    }
}

bool RewardRules::HasUnlockedPart(int partId) {
    const GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return false;
    const auto record = data->FindPartUnlockSave(partId);
    return record && record->unlocked;
}

RewardData RewardRules::PartOrAlternative(const RewardData& part, const RewardData& alternative) {
    // The amount of a PART reward is its part id, which is why it can go straight to OwnsPart.
    if (part._Type == RewardType::PART && OwnsPart(part._Amount)) return alternative;
    return part;
}

std::optional<BoosterType> RewardRules::BoosterFromName(const std::string& name) {
    const auto type = EnumFromName<BoosterType>(name);
    // None and NUM are real enumerators, so their names would parse; they are turned away because
    // neither is a booster.
    if (!type || *type == BoosterType::None || *type == BoosterType::NUM) return std::nullopt;
    return type;
}

std::string RewardRules::BoosterName(BoosterType type) { return std::string(EnumName(type)); }

std::optional<BoosterType> RewardRules::BoosterOf(RewardType type) {
    const BoosterType kind = GlobalInfo::GetCoverBoosterType(type);
    if (kind == BoosterType::None) return std::nullopt;
    return kind;
}

OfferRewardInfoItem RewardRules::Entry(OfferRewardType type, std::string value) {
    OfferRewardInfoItem entry;
    entry.rewardType = type;
    entry.value = std::move(value);
    return entry;
}
