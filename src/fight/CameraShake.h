#pragma once
// Punches the active battle camera (the game camera when it is enabled, else the cinematic camera) when a
// hit or a fall calls for it, on real time so it runs while a hit-stop freezes the game.
#include "data/tables/HitEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/singleton/ManualSingletonMono.h"

class CameraShake : public KFramework::ManualSingletonMono<CameraShake> {
public:
    // The transform being shaken.
    engine::GameObject* transHolder() const { return mTransHolder.Get(); }

    // Punches by (directorShake.x, directorShake.y, 0) for durationShake seconds with the record's vibrato and
    // ease (the library's default when unset), elasticity 1. Without a battle camera nothing happens.
    static void StartShakeCamera(const PunchShakeInfo& punch);
    static void StopShakeCamera();
    // A punch made at run time from a record: its size with x times the sign, its duration and vibrato, and
    // the library's default ease.
    static PunchShakeInfo Mirrored(const PunchShakeInfo& record, float sign);

private:
    engine::Ref<engine::GameObject> mTransHolder;
};
