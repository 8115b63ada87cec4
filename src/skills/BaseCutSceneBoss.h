#pragma once
// A big-boss cinematic (intro or death). Only its end exists so far; it does nothing yet and says so.
#include "framework/pool/PooledObject.h"

class BaseCutSceneBoss : public KFramework::PooledObject {
public:
    // Stops the cinematic and gives it back to its pool.
    virtual void EndCutScene();
};
