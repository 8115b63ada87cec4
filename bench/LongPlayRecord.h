#pragma once
// The player record after long play, as the record and save benchmarks write and read it: every part looked
// up (ids 0 to 599), a long battle pass, many story promises (part ids 541 to 600), twenty purchases.
#include <memory>
#include <string>

#include "data/record/SaveGameData.h"

inline SaveGameData LongPlayRecord() {
    SaveGameData d;
    for (int id = 0; id < 600; ++id)
        d.partsUnlock.push_back(std::make_shared<PartUnlockSave>(PartUnlockSave{id, id % 4, id % 3 == 0}));
    for (int i = 0; i < 60; ++i) d.listPartStoryInfo.emplace_back(600 - i, i);
    d.listClaimedBP_New_Normal.assign(40, true);
    d.listClaimedBP_New_Special.assign(40, false);
    for (int i = 0; i < 20; ++i) d.PurchaseData["pack" + std::to_string(i)] = i;
    d.listRarities = {eRarity::Common, eRarity::Rare, eRarity::Epic};
    return d;
}
