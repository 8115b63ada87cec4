#pragma once
// A store app id of the other mobile platform, by package id.
#include <string>

#include "engine/data/Reflect.h"

class iOSAppIdData {
public:
    iOSAppIdData() = default;
    iOSAppIdData(std::string package, std::string app) : packageId(std::move(package)), appId(std::move(app)) {}
    std::string packageId;
    std::string appId;
    KF_FIELDS(iOSAppIdData, packageId, appId)
};
