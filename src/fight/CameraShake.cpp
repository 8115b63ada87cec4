/*
 * Starts and ends position punches on whichever battle camera is in use. The target is looked up
 * afresh at each start and stop, and a running punch is completed before another begins. The
 * functions are static and work without a CameraShake instance, which merely records the last
 * target.
 */
#include "fight/CameraShake.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Tweens.h"
#include "fight/BattleCamera.h"

KF_REGISTER_COMPONENT(CameraShake)

namespace {
engine::GameObject* ShakenObject() {
    BattleCamera* camera = BattleCamera::instance();
    if (camera == nullptr) return nullptr;
    engine::Camera* game = camera->gameCam.Get();
    if (game && game->IsActiveAndEnabled()) return game->GetGameObject();
    // The fallback is taken without asking whether it is enabled; null comes back when it is not
    // set either.
    engine::Camera* cut = camera->cutSceneCamera.Get();
    return cut ? cut->GetGameObject() : nullptr;
}
} // namespace

void CameraShake::StartShakeCamera(const PunchShakeInfo& punch) {
    engine::GameObject* target = ShakenObject();
    if (target == nullptr) return;
    if (CameraShake* self = I()) self->mTransHolder.Reset(target);
    engine::Tweens::Kill(target, true); // completed: a punch cut short would leave the camera off its rest
    // Created after the Kill, which goes by target and would otherwise finish this new punch as
    // well.
    auto tween = engine::Tweens::PunchPosition(target->GetTransform(),
                                               glm::vec3(punch.directorShake.x, punch.directorShake.y, 0.0f),
                                               punch.durationShake, punch.vibrato, 1.0f);
    tween->SetIgnoreTimeScale(true);
    if (punch.easeType != engine::Ease::Unset) tween->SetEase(punch.easeType);
}

void CameraShake::StopShakeCamera() {
    if (engine::GameObject* target = ShakenObject()) engine::Tweens::Kill(target, true); // completed: a punch cut short would leave the camera off its rest
}

// The sign is a plain factor on x: (0.5, 0.2) with -1 gives (-0.5, 0.2). The record is left
// untouched, and its easeType is not carried over.
PunchShakeInfo CameraShake::Mirrored(const PunchShakeInfo& record, float sign) {
    PunchShakeInfo punch;
    punch.directorShake = glm::vec2(record.directorShake.x * sign, record.directorShake.y);
    punch.durationShake = record.durationShake;
    punch.vibrato = record.vibrato;
    return punch;
}
