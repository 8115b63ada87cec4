/*
 * Clears both sides' ultimate flags and backdrops, then starts a coroutine that shakes the camera
 * once per listed fall. The fall times come from the fighter's deadAnimInfo, which the hit
 * reaction filled in earlier. A big boss or a fighter without a death clip gets only the backdrop
 * reset.
 */
#include "fight/states/CharacterDeadState.h"

#include <glm/vec4.hpp>

#include "data/record/GlobalInfo.h"
#include "fight/BattleMenu.h"
#include "fight/CameraShake.h"
#include "fight/character/BaseCharacter.h"
#include "framework/audio/AudioHandle.h"

namespace {
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
} // namespace

void CharacterDeadState::EnterState() {
    BaseCharacter& f = *_parent;
    engine::Transform* body = f.bodyTrans ? &f.BodyTransform() : nullptr;
    BattleMenu::IsUltimateP2 = false;
    BattleMenu::EventUpdateBlackSceenP2.Invoke(kGrey, false, body);
    BattleMenu::IsUltimateP1 = false;
    BattleMenu::EventUpdateBlackSceenP1.Invoke(kGrey, false, body);
    if (f.isBigBoss || f.deadAnimInfo.nameAnim.empty()) return;
    if (f.audioHandle) f.audioHandle->PlaySound("dead");
    mIndexShakeCamera = 0;
    // The old routine must stop first, because both would advance the same mIndexShakeCamera and
    // skip falls.
    mShakeRoutine.Stop();
    mShakeRoutine = f.StartCoroutine(CRShakeOnFalls());
}

engine::Routine CharacterDeadState::CRShakeOnFalls() {
    // Real time: the falls shake while a pause or a hit-stop holds the game.
    while (static_cast<size_t>(mIndexShakeCamera) < _parent->deadAnimInfo.listDurationCheckHitGround.size()) {
        // The waits add up: entries 0.5 and 0.3 shake at 0.5 and 0.8 seconds after entry.
        const float wait = _parent->deadAnimInfo.listDurationCheckHitGround[static_cast<size_t>(mIndexShakeCamera)];
        co_await engine::WaitRealSeconds(wait);
        const BaseCharacter* op = _parent->_opponent.Get();
        const float sign = op && op->isFacingRight ? 1.0f : -1.0f;
        CameraShake::StartShakeCamera(CameraShake::Mirrored(GlobalInfo::I()->cameraShakeFallHitGround, sign));
        ++mIndexShakeCamera;
    }
}
