#pragma once
// A big-boss cinematic (intro or death). Only its dressing and its end exist so far; they do nothing yet and
// say so.
#include "framework/pool/PooledObject.h"

class BaseCutSceneBoss : public KFramework::PooledObject {
public:
    // Dresses the cinematic's models with both fighters' parts (the loader warms the cinematics up with it).
    virtual void SetAllPart();
    // Stops the cinematic and gives it back to its pool.
    virtual void EndCutScene();
};
