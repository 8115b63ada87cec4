#pragma once
// The offer tables (two assets of this type: the level offers and the main-screen rotation). Their spreadsheet
// rows are ConfigOfferRecord texts, turned into offers by LevelOfferInfo::Init when the tool syncs.
#include <string>
#include <vector>

#include "data/tables/AssetRef.h"
#include "data/tables/LevelOfferInfo.h"
#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigOfferRecord {
    std::string Level;
    ::PopupType PopupType = ::PopupType::REWARD;
    std::string Item1;
    std::string Item2;
    std::string Item3;
    std::string Item4;
    std::string Item5;
    std::string Item6;
    std::string Item7;
    std::string Item8;
    std::string Item9;
    std::string Item10;
    std::string Duration;
    std::string PriceGlobal;
    std::string PriceCN;
    std::string Percent;
    std::string Description;
    SpriteRef homeIcon;
    float scale = 1.0f;
    bool FreeFirstItem = false;

    KF_FIELDS(ConfigOfferRecord, Level, PopupType, Item1, Item2, Item3, Item4, Item5, Item6, Item7, Item8, Item9,
              Item10, Duration, PriceGlobal, PriceCN, Percent, Description, homeIcon, scale, FreeFirstItem)
};

class ConfigOffer : public ZRDataTable<LevelOfferInfo> {
public:
    // Imports the tab's ConfigOfferRecord rows and builds one offer from each, in row order; on a failed
    // download or a malformed row the old offers stay.
    void Sync() override;
    // One offer from each row, in row order (Sync and the import tool); throws std::invalid_argument naming a
    // malformed row.
    static std::vector<LevelOfferInfo> OffersFromRows(const std::vector<ConfigOfferRecord>& rows);
};
