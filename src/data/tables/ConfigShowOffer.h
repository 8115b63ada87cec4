#pragma once
// The pack of each day of the offer-pack cycle, per main-offer level.
#include <string>
#include <vector>

#include "data/tables/ShowOfferInfo.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

struct ConfigShowOfferRecord {
    std::string level;
    std::vector<ShowOfferInfo> listOfferInfo;

    KF_FIELDS(ConfigShowOfferRecord, level, listOfferInfo)
};

class ConfigShowOffer : public ZRDataTable<ConfigShowOfferRecord> {
public:
    ConfigShowOffer() { primaryKeyName = "level"; }
};
