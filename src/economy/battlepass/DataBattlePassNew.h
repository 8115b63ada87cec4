#pragma once
// The look of one battle-pass season, matched by its big boss's name.
#include <string>

#include "engine/data/Reflect.h"

struct DataBattlePassNew {
    std::string nameBigBoss;
    std::string hexaColorCode; // "RRGGBB", no '#'
    std::string spriteBgTopOut;
    std::string spriteBgGrandReward;
    float plusWidthImgSeason = 0.0f;

    KF_FIELDS(DataBattlePassNew, nameBigBoss, hexaColorCode, spriteBgTopOut, spriteBgGrandReward, plusWidthImgSeason)
};
