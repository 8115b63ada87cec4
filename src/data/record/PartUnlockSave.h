#pragma once
// Whether one part is owned, and how many rewarded ads were watched toward it.
#include "engine/data/Reflect.h"

struct PartUnlockSave {
    int partId = 0;
    int counterAds = 0;
    bool unlocked = false;

    bool operator==(const PartUnlockSave&) const = default;

    KF_FIELDS(PartUnlockSave, partId, counterAds, unlocked)
};
