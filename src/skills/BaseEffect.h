#pragma once
// A pooled effect (hit spark, block flash, combo trail, skill burst): taken from its fighter's pool by a
// spawner, which places it and calls StartEffect. Starting plays its particle systems in list order; it
// hides itself once `durationDeSpawn` seconds of game time have summed up, back to its pool (and under
// `backupTransParent` first, when one is set). Taken from the pool but not started, it keeps the timer of
// its previous use and may hide at once.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "framework/pool/PooledObject.h"

class BaseEffect : public KFramework::PooledObject {
public:
    float durationDeSpawn = 0.3f;
    std::vector<engine::Ref<engine::ParticleSystem>> listParticles;

    KF_FIELDS(BaseEffect, durationDeSpawn, listParticles)

    // Parent to restore when the effect hides (a combo step's bone effect); by default it is only pooled.
    engine::Ref<engine::GameObject> backupTransParent;

    virtual void StartEffect();
    virtual void HideEffect();

    float RunDeltaTime() const { return _runDeltaTime; }

protected:
    // The per-frame step: the lifetime timer.
    void Update() override;

    float _runDeltaTime = 0.0f;
};
