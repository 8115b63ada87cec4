#pragma once
// The battle camera of the map scene: it follows the fighters' midpoint, zooms with their distance
// (orthographic size, or field of view and distance in perspective), stays inside the arena, turns a little
// toward the side the fighters stand on, and shows the coloured ultimate backdrops of both sides. Its view
// edges (GetLeft, GetRight) place the map's walls. The cinematics write the angles, the hold and the rig's
// transforms when they hand the view back.
//
// The rig: `cameraContainer` (the game camera's own object in orthographic scenes, so the edges follow the
// view) > `cameraRotate` > `gameCameraPivotZ`; the cinematic camera sits under `holderCameraCutScene`.
// The follow runs late in the frame (order 100), after the fighters moved and before the map's walls.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/singleton/SingletonMono.h"

class BaseCharacter;
class MapInfo;

struct BattleCameraOgraphicInfo {
    float minCameraOrthographicRatio = 1.0f;  // not read
    float maxCameraOrthographicRatio = 1.2f;  // not read
    float minGroundToCameraOffsetY = 2.5f;
    float maxGroundToCameraOffsetY = 3.8f;    // no effect on the camera
    float lerpSizeSpeed = 2.0f;
    float orthoDelta = 1.5f;
    float MinCamSize = 4.0f;
    float MaxCamSize = 6.0f;

    KF_FIELDS(BattleCameraOgraphicInfo, minCameraOrthographicRatio, maxCameraOrthographicRatio,
              minGroundToCameraOffsetY, maxGroundToCameraOffsetY, lerpSizeSpeed, orthoDelta, MinCamSize, MaxCamSize)
};

struct BattleCameraPerspectiveInfo {
    float minZ = -24.0f;
    float maxZ = -20.0f;
    float minGroundToCameraOffsetY = 2.5f;
    float maxGroundToCameraOffsetY = 3.8f; // no effect on the camera
    float cameMoveSpeed = 105.0f;
    float plusPosXColRight = 6.0f;
    float plusPosXColLeft = 6.0f;
    float plusDistanceOnAreaLeftOrRight = 2.0f;
    float plusDistanceOnAreaLeftOrRightForCamera = 1.0f;
    float plusValueFieldOfView = 0.5f;
    float lerpSizeSpeed = 2.0f;
    glm::vec2 minMaxFieldOfView{20.0f, 40.0f};
    float speedRotate = 1.0f;
    float speedRotateCenter = 2.0f;
    float currentAngle = 3.0f;

    KF_FIELDS(BattleCameraPerspectiveInfo, minZ, maxZ, minGroundToCameraOffsetY, maxGroundToCameraOffsetY,
              cameMoveSpeed, plusPosXColRight, plusPosXColLeft, plusDistanceOnAreaLeftOrRight,
              plusDistanceOnAreaLeftOrRightForCamera, plusValueFieldOfView, lerpSizeSpeed, minMaxFieldOfView,
              speedRotate, speedRotateCenter, currentAngle)
};

class BattleCamera : public KFramework::SingletonMono<BattleCamera> {
public:
    static constexpr int kExecutionOrder = 100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    engine::Ref<engine::Camera> gameCam;
    engine::Ref<engine::GameObject> cameraContainer;
    engine::Ref<engine::GameObject> cameraRotate;
    engine::Ref<engine::GameObject> gameCameraPivotZ;
    BattleCameraOgraphicInfo cameraOgraphicInfo;
    BattleCameraPerspectiveInfo cameraPerspectiveInfo;
    engine::Ref<engine::GameObject> holderCameraCutScene;
    engine::Ref<engine::Camera> cutSceneCamera;
    engine::Ref<engine::SpriteRenderer> CutScene_BG_P1;
    engine::Ref<engine::SpriteRenderer> CutScene_BG_P2;
    glm::vec3 backupRotationCameraContainer{0.0f};
    glm::vec3 mBackupPosGameCameraPivotZ{0.0f};
    engine::Ref<MapInfo> mMapInfo;
    glm::vec3 mTargetCamPos{0.0f};
    float mTargetCamSize = 0.0f;
    // The follow runs (set by the hub once the battle is loaded, and around the try-again).
    bool isInitDone = false;
    bool mShowOnlyP1 = false;
    bool mShowOnlyP2 = false;
    float mHaftOfHeight = 0.0f;
    float mCenterScreenX = 0.0f;
    float cameraAngleX = 0.0f;
    float cameraAngleY = 0.0f;
    float cameraAngleZ = 0.0f;
    float speedReturnAngleXZ = 2.0f;
    // Seconds for which the follow is held (written by the cinematics).
    float delayUpdateCameraAngle = 0.0f;
    float mRunDelTime = 0.0f;

    KF_FIELDS(BattleCamera, gameCam, cameraContainer, cameraRotate, gameCameraPivotZ, cameraOgraphicInfo,
              cameraPerspectiveInfo, holderCameraCutScene, cutSceneCamera, CutScene_BG_P1, CutScene_BG_P2,
              speedReturnAngleXZ)

    // Remembers the map whose box bounds the view.
    void Init(MapInfo* map);
    // World x of the view's left and right edges.
    float GetLeft();
    float GetRight();
    void ShowOnlyP1();
    void ShowOnlyP2();
    void ResetShow();

    void UpdateBlackSceenP1(const glm::vec4& colour, bool status, engine::Transform* parent);
    void UpdateBlackSceenP2(const glm::vec4& colour, bool status, engine::Transform* parent);
    // Scene fog off while a cinematic ultimate plays, on again after.
    void UltimateCutScene(bool status);

    // One step of the follow (the late update's work), exposed for the arithmetic tests.
    void FollowStep();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Half the view width used for an edge: the orthographic size, or the perspective column offset.
    float EdgeHalfWidth(bool leftEdge);
    float ViewAspect() const;
    void UpdateBlackSceen(engine::SpriteRenderer* mine, engine::SpriteRenderer* other, const glm::vec4& colour,
                          bool status);
    static bool Alive(BaseCharacter* fighter);

    int mP1Listener = 0;
    int mP2Listener = 0;
    int mFogListener = 0;
};
