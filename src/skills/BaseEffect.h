#pragma once
// A pooled effect (hit spark, block flash, combo trail): started by its spawner, it hides itself after
// `durationDeSpawn` seconds of game time and goes back to its pool.
//
// Stand-in until the pooled effects are built: the template's shape shows for 0.3 s; particles are not
// played. It says so in the log once per battle.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "framework/pool/PooledObject.h"

class BaseEffect : public KFramework::PooledObject {
public:
    static constexpr float StandInDuration = 0.3f;

    float durationDeSpawn = StandInDuration;

    KF_FIELDS(BaseEffect, durationDeSpawn)

    // Parent to restore when the effect hides (a combo step's bone effect); by default it is only pooled.
    engine::Ref<engine::GameObject> backupTransParent;

    virtual void StartEffect();
    virtual void HideEffect();

    float RunDeltaTime() const { return _runDeltaTime; }

protected:
    void Update() override;

private:
    float _runDeltaTime = 0.0f;
};
