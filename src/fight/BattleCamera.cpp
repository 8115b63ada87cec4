/*
 * Moves the battle camera after the fighters and fades the coloured backdrops behind ultimates.
 * Awake saves the rig's resting pose, Update records the fighters' midpoint, and LateUpdate runs
 * FollowStep, which eases zoom, position and angle toward targets worked out from the fighters'
 * distance and the arena box. The follow needs isInitDone, a camera and two living fighters. The
 * backdrops and fog are driven by BattleMenu events, heard only while the component is enabled.
 */
#include "fight/BattleCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "data/record/GlobalInfo.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/arena/MapInfo.h"
#include "fight/character/BaseCharacter.h"

KF_REGISTER_COMPONENT(BattleCamera)

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    // The first test covers zero distance for any non-negative step; the second keeps a negative
    // step from dividing by zero.
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

// The arena box of the battle: the map's own once it has started, else the loader's.
MapBounds ArenaBox(MapInfo* map) {
    // A size of exactly zero marks a map whose box is not set yet.
    if (map != nullptr && map->MapBound.size != glm::vec3(0.0f)) return map->MapBound;
    if (BattleManager* battle = BattleManager::I()) return battle->MapBound;
    return {};
}
} // namespace

bool BattleCamera::Alive(BaseCharacter* fighter) {
    return fighter != nullptr && fighter->GetGameObject() != nullptr && fighter->GetGameObject()->ActiveInHierarchy();
}

void BattleCamera::Awake() {
    if (holderCameraCutScene) holderCameraCutScene->SetActive(false);
    // Only alpha is cleared, so the backdrops start invisible and the first fade rises from 0.
    for (engine::SpriteRenderer* bg : {CutScene_BG_P1.Get(), CutScene_BG_P2.Get()})
        if (bg != nullptr) bg->color.a = 0.0f;
    // This is the pose FollowStep eases X and Z back to, so it must be read before the follow
    // writes any angle.
    if (cameraRotate)
        backupRotationCameraContainer = GlobalInfo::CalculatorAngleBase360(cameraRotate->GetTransform().LocalEulerAngles());
    // The saved x and y stay the pivot's targets; FollowStep replaces only z.
    if (gameCameraPivotZ) mBackupPosGameCameraPivotZ = gameCameraPivotZ->GetTransform().LocalPosition();
    if (gameCam)
        mCenterScreenX = gameCam->ScreenToWorldPoint(glm::vec3(engine::Screen::Width() / 2, engine::Screen::Height() / 2,
                                                               0.0f)).x;
}

void BattleCamera::OnEnable() {
    // The callbacks capture this, so the returned ids are kept for OnDisable to remove them.
    mP1Listener = BattleMenu::EventUpdateBlackSceenP1.Add(
        [this](glm::vec4 colour, bool status, engine::Transform* parent) { UpdateBlackSceenP1(colour, status, parent); });
    mP2Listener = BattleMenu::EventUpdateBlackSceenP2.Add(
        [this](glm::vec4 colour, bool status, engine::Transform* parent) { UpdateBlackSceenP2(colour, status, parent); });
    mFogListener = BattleMenu::EventUltimateCutSceneFog.Add([this](bool status) { UltimateCutScene(status); });
}

void BattleCamera::OnDisable() {
    BattleMenu::EventUpdateBlackSceenP1.Remove(mP1Listener);
    BattleMenu::EventUpdateBlackSceenP2.Remove(mP2Listener);
    BattleMenu::EventUltimateCutSceneFog.Remove(mFogListener);
}

void BattleCamera::Init(MapInfo* map) { mMapInfo.Reset(map); }

// The two flags exclude each other. FollowStep then uses one fighter for both ends, so the
// distance is 0 and the view centres on that fighter.
void BattleCamera::ShowOnlyP1() {
    mShowOnlyP1 = true;
    mShowOnlyP2 = false;
}

void BattleCamera::ShowOnlyP2() {
    mShowOnlyP1 = false;
    mShowOnlyP2 = true;
}

void BattleCamera::ResetShow() {
    mShowOnlyP1 = false;
    mShowOnlyP2 = false;
}

void BattleCamera::Update() {
    if (!isInitDone) return;
    BattleManager* battle = BattleManager::I();
    if (battle == nullptr) return;
    BaseCharacter* p1 = battle->PlayerCharacter.Get();
    BaseCharacter* p2 = battle->EnemyCharacter.Get();
    if (!Alive(p1) || !Alive(p2)) return;
    // Stays the midpoint of both fighters even under ShowOnlyP1 or ShowOnlyP2; FollowStep compares
    // it with the container to pick the turning side.
    mCenterScreenX = 0.5f * (p1->GetTransform().Position().x + p2->GetTransform().Position().x);
}

void BattleCamera::LateUpdate() { FollowStep(); }

void BattleCamera::FollowStep() {
    if (!isInitDone || !gameCam) return;
    BattleManager* battle = BattleManager::I();
    if (battle == nullptr) return;
    BaseCharacter* p1 = battle->PlayerCharacter.Get();
    BaseCharacter* p2 = battle->EnemyCharacter.Get();
    // A failed or torn-down battle leaves no one to follow.
    if (!Alive(p1) || !Alive(p2)) return;
    // Returning before the hold timer means a delay does not run down during the cutscene state,
    // nor while the container is inactive.
    if (p1->stateID() == StateID::UltimateCutSceneTimeLineStateID ||
        p2->stateID() == StateID::UltimateCutSceneTimeLineStateID)
        return;
    if (cameraContainer && !cameraContainer->ActiveInHierarchy()) return;

    const float step = static_cast<float>(engine::Time::FixedDeltaTime());
    if (delayUpdateCameraAngle > 0.0f) {
        mRunDelTime += step;
        // The small tolerance absorbs rounding in the summed steps. The call that ends the hold
        // still returns: with a 0.05 s delay and 0.02 s steps, the third call clears it and the
        // fourth moves the camera.
        if (mRunDelTime >= delayUpdateCameraAngle - 1e-6f) {
            delayUpdateCameraAngle = 0.0f;
            mRunDelTime = 0.0f;
        }
        return;
    }

    BaseCharacter* a = p2;
    BaseCharacter* b = p1;
    if (mShowOnlyP1) a = b = p1;
    else if (mShowOnlyP2) a = b = p2;
    const glm::vec3 pa = a->GetTransform().Position();
    const glm::vec3 pb = b->GetTransform().Position();
    const float d = std::abs(pb.x - pa.x);
    const glm::vec3 c = 0.5f * (pa + pb);
    const MapBounds box = ArenaBox(mMapInfo.Get());
    engine::Camera& cam = *gameCam;

    if (cam.orthographic) {
        const BattleCameraOgraphicInfo& o = cameraOgraphicInfo;
        // MinCamSize and MaxCamSize set the distance range, while orthoDelta sets how much the
        // size can grow. With the defaults, a distance of 14 gives (14 - 8) / 12 = 0.5 and a size
        // of 4.75; from 20 on it stays at 5.5.
        mTargetCamSize = o.orthoDelta * Clamp01((d - 2.0f * o.MinCamSize) / (2.0f * o.MaxCamSize)) + o.MinCamSize;
        cam.orthographicSize = glm::mix(cam.orthographicSize, mTargetCamSize, step * o.lerpSizeSpeed);
        const float size = cam.orthographicSize;
        engine::Transform& t = cam.GetTransform();
        const glm::vec3 now = t.Position();
        // The camera keeps its own depth: on the fighters' plane it would be inside its near clip.
        mTargetCamPos = glm::vec3(std::max(std::min(c.x, box.Max().x - size), box.Min().x + size),
                                  box.Min().y + o.minGroundToCameraOffsetY, now.z);
        // The step limit is per call and grows with the zoom: 0.4 units at a target size of 4.
        t.SetPosition(MoveTowards(now, mTargetCamPos, 0.1f * mTargetCamSize));
        return;
    }

    const BattleCameraPerspectiveInfo& p = cameraPerspectiveInfo;
    const float aspect = ViewAspect();
    // Half the height needed to fit half the distance plus a margin across the view: distance 8 at
    // 16:9 gives 6 / 1.78, about 3.4. EdgeHalfWidth also writes this field, so it is set afresh
    // here before use.
    mHaftOfHeight = (d / 2.0f + p.plusDistanceOnAreaLeftOrRight) / aspect;
    // The offset is added before the scaling by ten and subtracted once after it. With the
    // defaults, distance 4 gives (2 + 1.5) * 10 - 1 = 34 degrees, and the limits of 20 and 40 are
    // met at distances 1.2 and 5.2.
    const float fovTarget = std::clamp(((d / 2.0f + p.plusDistanceOnAreaLeftOrRightForCamera + p.plusValueFieldOfView) * 10.0f) -
                                           p.plusDistanceOnAreaLeftOrRightForCamera,
                                       p.minMaxFieldOfView.x, p.minMaxFieldOfView.y);
    cam.fieldOfView = glm::mix(cam.fieldOfView, fovTarget, step * p.lerpSizeSpeed);
    // The left limit is applied last, so it wins when the arena is too narrow for both margins.
    mTargetCamPos = glm::vec3(std::max(std::min(c.x, box.Max().x - mHaftOfHeight), box.Min().x + mHaftOfHeight),
                              box.Min().y + p.minGroundToCameraOffsetY, 0.0f);
    float containerX = 0.0f;
    if (cameraContainer) {
        engine::Transform& t = cameraContainer->GetTransform();
        const glm::vec3 now = t.Position();
        // The clamp prevents overshoot: at the default speed of 105, a step of 0.01 s already
        // exceeds 1 and lands on the target.
        t.SetPosition(glm::mix(now, mTargetCamPos, Clamp01(step * p.cameMoveSpeed)));
        containerX = t.Position().x;
    }
    float angle = std::abs(p.currentAngle);
    float speed = p.speedRotate;
    // containerX is read after the move, so an offset remains mostly where the arena edge stopped
    // the camera or a single fighter is shown. Within 0.05 units of centre the angle returns to 0
    // at its own speed, which avoids flipping sides on tiny differences.
    if (mCenterScreenX > containerX + 0.05f) angle = -angle;
    else if (mCenterScreenX >= containerX - 0.05f) {
        angle = 0.0f;
        speed = p.speedRotateCenter;
    }
    cameraAngleX = glm::mix(cameraAngleX, backupRotationCameraContainer.x, step * speedReturnAngleXZ);
    cameraAngleY = glm::mix(cameraAngleY, angle, speed * step);
    cameraAngleZ = glm::mix(cameraAngleZ, backupRotationCameraContainer.z, step * speedReturnAngleXZ);
    if (cameraRotate) cameraRotate->GetTransform().SetLocalEulerAngles(glm::vec3(cameraAngleX, cameraAngleY, cameraAngleZ));
    const float halfFov = glm::radians(cam.fieldOfView) * 0.5f;
    // Backs off until the half height fits the field of view, then limits the result. For a half
    // height of 3.4 at 40 degrees and c.z = 0, this gives about -9.3, which the default maxZ turns
    // into -20.
    const float z = std::clamp(c.z - mHaftOfHeight / std::tan(halfFov), p.minZ, p.maxZ);
    mBackupPosGameCameraPivotZ.z = z;
    if (gameCameraPivotZ) {
        engine::Transform& t = gameCameraPivotZ->GetTransform();
        t.SetLocalPosition(glm::mix(t.LocalPosition(), mBackupPosGameCameraPivotZ, Clamp01(step * p.cameMoveSpeed)));
    }
}

float BattleCamera::ViewAspect() const {
    if (gameCam) {
        const float aspect = gameCam->Aspect();
        if (aspect > 0.0f) return aspect;
    }
    return 16.0f / 9.0f;
}

float BattleCamera::EdgeHalfWidth(bool leftEdge) {
    if (!gameCam || gameCam->orthographic) return gameCam ? gameCam->orthographicSize : 0.0f;
    const float column = leftEdge ? cameraPerspectiveInfo.plusPosXColLeft : cameraPerspectiveInfo.plusPosXColRight;
    mHaftOfHeight = std::clamp(column + 1.0f, 2.0f, 100.0f);
    return mHaftOfHeight;
}

float BattleCamera::GetLeft() {
    const float centre = (cameraContainer ? cameraContainer->GetTransform().Position().x : 0.0f) +
                         (cameraRotate ? cameraRotate->GetTransform().LocalPosition().x : 0.0f);
    return centre - EdgeHalfWidth(true) * ViewAspect();
}

float BattleCamera::GetRight() {
    const float centre = (cameraContainer ? cameraContainer->GetTransform().Position().x : 0.0f) +
                         (cameraRotate ? cameraRotate->GetTransform().LocalPosition().x : 0.0f);
    return EdgeHalfWidth(false) * ViewAspect() + centre;
}

void BattleCamera::UpdateBlackSceenP1(const glm::vec4& colour, bool status, engine::Transform* /*parent*/) {
    UpdateBlackSceen(CutScene_BG_P1.Get(), CutScene_BG_P2.Get(), colour, status);
}

void BattleCamera::UpdateBlackSceenP2(const glm::vec4& colour, bool status, engine::Transform* /*parent*/) {
    UpdateBlackSceen(CutScene_BG_P2.Get(), CutScene_BG_P1.Get(), colour, status);
}

void BattleCamera::UpdateBlackSceen(engine::SpriteRenderer* mine, engine::SpriteRenderer* other,
                                    const glm::vec4& colour, bool status) {
    if (mine == nullptr) return;
    // A fade still running would keep writing the same alpha as the new one.
    engine::Tweens::Kill(mine);
    if (status) {
        // The side shown last is drawn over the other, -1 against -2. Hiding leaves both orders
        // alone.
        if (other != nullptr) other->sortingOrder = -2;
        mine->sortingOrder = -1;
        // Alpha is kept so the fade continues from the current value instead of jumping.
        mine->color = glm::vec4(colour.r, colour.g, colour.b, mine->color.a);
    }
    mine->GetGameObject()->SetAsLastSibling();
    const float otherAlpha = other != nullptr ? other->color.a : 0.0f;
    // While the other backdrop is still at all visible, this one stops at half strength so both
    // show; hiding ends at 0 either way.
    const float end = (status ? 1.0f : 0.0f) * (otherAlpha > 0.0f ? 0.5f : 1.0f);
    // The fade outlives this call, so its callbacks hold a Ref and test it each time instead of
    // using the raw pointer.
    engine::Ref<engine::SpriteRenderer> ref(mine);
    engine::Tweens::Fade(
        mine, [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](const float& a) {
            if (ref) ref->color.a = a;
        },
        end, status ? 0.3f : 0.5f);
}

// The event's status goes straight to the fog: false turns it off, true on.
void BattleCamera::UltimateCutScene(bool status) { engine::RenderSettings::Current().fog = status; }
