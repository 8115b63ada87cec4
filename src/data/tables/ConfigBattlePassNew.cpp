/*
 * Turns a season's length text into hours and gathers the level columns that share its id.
 */
#include "data/tables/ConfigBattlePassNew.h"

#include "data/tables/TextParse.h"

std::optional<int64_t> ConfigBattlePassNewRecord::LimitHours() const {
    auto parts = TextParse::Split(limitTime, ':');
    if (parts.size() != 2) return std::nullopt;
    auto days = TextParse::ParseInt32(parts[0]);
    auto hours = TextParse::ParseInt32(parts[1]);
    if (!days || !hours || *days < 0 || *hours < 0) return std::nullopt;
    // Widened before multiplying so a large day count cannot overflow; "7:12" gives 180. Hours
    // above 23 are accepted.
    return int64_t(*days) * 24 + *hours;
}

std::vector<const ConfigBattlePassNewRecord*> ConfigBattlePassNew::GetSeason(int32_t id) const {
    std::vector<const ConfigBattlePassNewRecord*> out;
    for (const auto& r : records)
        if (r.id == id) out.push_back(&r);
    return out;
}
