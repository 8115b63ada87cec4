#pragma once
// A part promised by a story level.
#include "engine/data/Reflect.h"

struct PartStoryInfo {
    int partId = 0;
    int storyLevel = 0;

    PartStoryInfo() = default;
    PartStoryInfo(int inPartId, int inStoryLevel) : partId(inPartId), storyLevel(inStoryLevel) {}

    bool operator==(const PartStoryInfo&) const = default;

    KF_FIELDS(PartStoryInfo, partId, storyLevel)
};
