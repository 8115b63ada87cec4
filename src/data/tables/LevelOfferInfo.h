#pragma once
// One offer of the offer tables: its layout, price, texts and the items it grants. Built from a spreadsheet
// row by Init; the tables store it in this field order.
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/AssetRef.h"
#include "data/tables/TableEnums.h"
#include "engine/data/Reflect.h"

struct ConfigOfferRecord;

// One entry of an offer item: "Part-12" is a part (id 12), "Coin-500" 500 coins.
struct OfferRewardInfoItem {
    OfferRewardType rewardType = OfferRewardType::Coin;
    std::string value;
    int32_t percent = 0;

    // The value read as a whole number (the part id of a Part entry); 0 when it is not a number.
    int32_t intValue() const;

    KF_FIELDS(OfferRewardInfoItem, rewardType, value, percent)
};

// One item of an offer: entry 0 is the prize, later entries its alternative or its price.
struct OfferRewardInfo {
    std::vector<OfferRewardInfoItem> rewards;

    OfferRewardInfo() = default;
    // Parses "Type-value;Type-value"; throws std::invalid_argument on an unknown type name.
    explicit OfferRewardInfo(const std::string& text);
    // A deep copy through the record's JSON form.
    OfferRewardInfo Copy() const;

    KF_FIELDS(OfferRewardInfo, rewards)
};

class LevelOfferInfo {
public:
    std::string level;
    PopupType popupType = PopupType::REWARD;
    std::string duration;
    std::string price;
    std::string priceChina;
    std::string description;
    SpriteRef homeIcon;
    float scale = 1.0f;
    bool isFreeFirstItem = false;
    std::vector<int32_t> percents;
    std::vector<OfferRewardInfo> items;

    LevelOfferInfo() = default;
    // Fills the offer from one spreadsheet row; throws std::invalid_argument on a malformed item or percent.
    void Init(const ConfigOfferRecord& row);

    KF_FIELDS(LevelOfferInfo, level, popupType, duration, price, priceChina, description, homeIcon, scale,
              isFreeFirstItem, percents, items)
};
