#pragma once
// One part of the hub's part strip: the table row (shared with the table, never changed) and the part's live
// unlock record inside the player record, so an unlock made anywhere shows at once.
#include <memory>

#include <glm/vec3.hpp>

#include "data/record/PartUnlockSave.h"
#include "data/tables/ConfigPart.h"

struct EditHeroCellData {
    int id = 0;
    glm::vec3 scale{1.0f, 1.0f, 1.0f};
    glm::vec3 rotate{0.0f, 0.0f, 0.0f};
    std::shared_ptr<const ConfigPart> configPart;
    std::shared_ptr<PartUnlockSave> unlockSave;

    bool Unlocked() const { return unlockSave && unlockSave->unlocked; }
};
