#pragma once
// The battle camera of the map scene. Only the two cameras the fight shakes exist so far: `gameCam` (the
// battle view) and `cutSceneCamera` (the cinematic view). Following the fighters, zoom, the view edges and
// the ultimate backdrops come with the arena.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "framework/singleton/SingletonMono.h"

class BattleCamera : public KFramework::SingletonMono<BattleCamera> {
public:
    engine::Ref<engine::Camera> gameCam;
    engine::Ref<engine::Camera> cutSceneCamera;

    KF_FIELDS(BattleCamera, gameCam, cutSceneCamera)
};
