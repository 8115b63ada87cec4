#pragma once
// A big-boss cinematic (intro or death): a pooled object with a timeline (outputs "Player" and "Enemy"), a
// camera rig, slots for a model of the player and one of the boss, one effect object per big boss and a
// sound object. The battle loader builds both once per battle (`SetAllPart`: models dressed, tracks bound,
// the current boss's effect shown) and returns them (`EndCutScene`); the battle screen later takes the same
// objects from their pools and plays them.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/timeline/TimelinePlayer.h"
#include "framework/pool/PooledObject.h"

struct VFX_Data {
    std::string nameBigBoss; // compared with the current big boss's nameBigBoss
    engine::Ref<engine::GameObject> objVFX;

    KF_FIELDS(VFX_Data, nameBigBoss, objVFX)
};

class BaseCutSceneBoss : public KFramework::PooledObject {
public:
    inline static const std::string OutputPlayer = "Player";
    inline static const std::string OutputEnemy = "Enemy";
    inline static const std::string ClipIdlePlayer = "Idle_Player";

    engine::Ref<engine::GameObject> playerPrefab;
    engine::Ref<engine::GameObject> posPlayer; // without it the cinematic has no player model
    engine::Ref<engine::GameObject> opponentPrefab;
    engine::Ref<engine::GameObject> posOpponent;
    engine::Ref<engine::GameObject> posCameraRoot;
    engine::Ref<engine::GameObject> roteCamera;
    // The camera dolly, keyed by a camera track of the timeline (its local z is handed over).
    engine::Ref<engine::GameObject> cameraPivotZ;
    engine::Ref<engine::Camera> cameraCutScene;
    engine::Ref<engine::TimelinePlayer> playableDirector;
    std::vector<VFX_Data> listVFX;
    engine::Ref<engine::GameObject> sound;

    KF_FIELDS(BaseCutSceneBoss, posPlayer, posOpponent, posCameraRoot, roteCamera, cameraPivotZ, cameraCutScene,
              playableDirector, listVFX, sound)

    // Builds the player and boss models from the battle's fighters, binds the tracks, gives the first
    // "Idle_Player" clip of each track the player's idle clip, shows the current boss's effect.
    virtual void SetAllPart();
    // Back to its pool (deactivated).
    virtual void EndCutScene();
    // The sound object is active exactly when the sound setting is on.
    void CheckSound();

    // The timeline's length in seconds (0 without one).
    double Duration() const;
    // Plays from `startAt` (clamped to the length); the seconds left to wait, never below 0.
    double Play(double startAt);
    // The battle camera takes the cinematic camera's pose (as at the end of a cinematic ultimate).
    void HandOverCamera() const;

protected:
    void OnEnable() override;
};
