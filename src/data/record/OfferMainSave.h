#pragma once
// The rotating main offer's saved state. The two times are stored in the 64-bit date form: ticks
// (100 ns since 0001-01-01) in the low 62 bits, the kind in the top two (0 unspecified, 1 UTC, 2 local; a
// local date keeps its UTC ticks and reads back in the device's current zone).
#include <cstdint>
#include <vector>

#include "engine/data/Reflect.h"
#include "framework/time/DateTime.h"

struct OfferMainSave {
    int index = -1;
    int64_t strStartTime = 0;
    int64_t strEndTime = 0;
    int level = 0;
    std::vector<int> boughtList;
    bool isLastChangeShowed = false;
    bool needChangeOffer = false;
    int countShow = 0;

    DateTime startTime() const { return DateTime::FromBinary(strStartTime); }
    void SetStartTime(const DateTime& value) { strStartTime = value.ToBinary(); }
    DateTime endTime() const { return DateTime::FromBinary(strEndTime); }
    void SetEndTime(const DateTime& value) { strEndTime = value.ToBinary(); }

    bool operator==(const OfferMainSave&) const = default;

    KF_FIELDS(OfferMainSave, index, strStartTime, strEndTime, level, boughtList, isLastChangeShowed, needChangeOffer,
              countShow)
};
