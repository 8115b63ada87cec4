/*
 * Turns the text cells of a spreadsheet offer row into a typed LevelOfferInfo. Init copies the
 * plain columns, hands each filled item cell to the OfferRewardInfo constructor, which splits it
 * into entries, and reads prices and percents itself. An unknown reward kind or a bad percent
 * throws midway, which leaves the offer partly filled.
 */
#include "data/tables/LevelOfferInfo.h"

#include <stdexcept>

#include "data/tables/ConfigOffer.h"
#include "data/tables/TextParse.h"
#include "engine/data/Json.h"

int32_t OfferRewardInfoItem::intValue() const { return TextParse::ParseInt32(value).value_or(0); }

OfferRewardInfo::OfferRewardInfo(const std::string& text) {
    for (const auto& entry : TextParse::Split(text, ';')) {
        std::string_view e = TextParse::Trim(entry);
        if (e.empty()) continue;
        // Only the first dash separates: "Part-12" gives the kind Part and the value "12", and
        // later dashes stay in the value. Without a dash the whole entry is the kind and the value
        // is empty.
        size_t dash = e.find('-');
        std::string_view typeName = TextParse::Trim(e.substr(0, dash));
        auto type = EnumFromName<OfferRewardType>(typeName);
        if (!type) throw std::invalid_argument("offer item '" + std::string(e) + "': unknown reward kind '" + std::string(typeName) + "'");
        OfferRewardInfoItem item;
        item.rewardType = *type;
        item.value = dash == std::string_view::npos ? std::string() : std::string(TextParse::Trim(e.substr(dash + 1)));
        rewards.push_back(std::move(item));
    }
}

OfferRewardInfo OfferRewardInfo::Copy() const {
    OfferRewardInfo copy;
    // The copy carries just the fields listed in KF_FIELDS; a member left out of that list would
    // come back with its default.
    engine::FromJson(engine::ToJson(*this), copy);
    return copy;
}

namespace {
// "Ads-3" -> "3": the second '-'-separated item of a price that mentions ads; empty otherwise.
std::string AdsPrice(const std::string& text) {
    if (text.find("Ads") == std::string::npos) return {};
    auto parts = TextParse::Split(text, '-');
    return parts.size() > 1 ? std::string(TextParse::Trim(parts[1])) : std::string();
}
} // namespace

void LevelOfferInfo::Init(const ConfigOfferRecord& row) {
    level = row.Level;
    items.clear();
    // Empty cells leave no gap: with only Item1 and Item3 filled, they become items[0] and
    // items[1].
    for (const std::string* item : {&row.Item1, &row.Item2, &row.Item3, &row.Item4, &row.Item5, &row.Item6, &row.Item7,
                                    &row.Item8, &row.Item9, &row.Item10})
        if (!item->empty()) items.emplace_back(*item);
    duration = row.Duration;
    description = row.Description;
    isFreeFirstItem = row.FreeFirstItem;
    price = AdsPrice(row.PriceGlobal);
    priceChina = AdsPrice(row.PriceCN);
    popupType = row.PopupType;
    homeIcon = row.homeIcon;
    scale = row.scale;
    percents.clear();
    if (!row.Percent.empty()) {
        for (const auto& piece : TextParse::Split(row.Percent, '-')) {
            auto v = TextParse::ParseInt32(piece);
            if (!v) throw std::invalid_argument("offer percent '" + row.Percent + "' is not whole numbers joined by '-'");
            percents.push_back(*v);
        }
    }
}
