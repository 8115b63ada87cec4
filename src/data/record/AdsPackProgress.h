#pragma once
// The watch-ads pack promotion's saved progress, kept in the player record: when it started (a UTC file
// time), whether it started and ended, and the rewarded ads watched per pack.
#include <cstdint>
#include <string>

#include "data/record/OrderedMap.h"
#include "engine/data/Reflect.h"

struct AdsPackProgress {
    int64_t startTime = 0;
    bool started = false;
    bool ended = false;
    OrderedMap<std::string, int> adsWatched;

    bool operator==(const AdsPackProgress&) const = default;

    KF_FIELDS(AdsPackProgress, startTime, started, ended, adsWatched)
};
