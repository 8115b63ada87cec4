#pragma once
// A big-boss cinematic (intro or death). Only its end exists so far; it does nothing yet and says so.
#include "engine/core/Component.h"

class BaseCutSceneBoss : public engine::Component {
public:
    // Stops the cinematic and gives it back to its pool.
    virtual void EndCutScene();
};
