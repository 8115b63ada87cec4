#pragma once
// Small rules the reward screens share: whether the player owns a part, the reward a daily gift or task
// grants in place of an owned part, and the booster kinds by name.
#include <optional>
#include <string>

#include "data/record/RecordEnums.h"
#include "data/record/RewardData.h"
#include "data/tables/LevelOfferInfo.h"

class RewardRules {
public:
    // The part's unlock record (made when missing) says unlocked; false, logged, for an id the table lacks.
    static bool OwnsPart(int partId);
    // Only an existing unlock record counts: a part without one is not owned, and no record is made.
    static bool HasUnlockedPart(int partId);
    // The alternative when `part` is a PART the player owns, else `part`.
    static RewardData PartOrAlternative(const RewardData& part, const RewardData& alternative);
    // HP, DMG, MP and JS by name; nullopt for any other text ("None", "NUM" included).
    static std::optional<BoosterType> BoosterFromName(const std::string& name);
    static std::string BoosterName(BoosterType type);
    // The booster kind a reward type grants (HPBOOST .. JSBOOST), or nullopt.
    static std::optional<BoosterType> BoosterOf(RewardType type);
    // An offer entry of a kind and a value ("Part-12").
    static OfferRewardInfoItem Entry(OfferRewardType type, std::string value);
    static OfferRewardInfoItem PartEntry(int partId) { return Entry(OfferRewardType::Part, std::to_string(partId)); }
};
