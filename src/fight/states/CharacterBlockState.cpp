/*
 * Shows the guard pose and plays the reaction to each blocked blow. While the state runs it keeps
 * the fighter turned to the opponent, and releasing the guard leads to idle. The reaction arrives
 * through ReloadState without leaving the state, so hitEvent must hold the current blow before
 * that call.
 */
#include "fight/states/CharacterBlockState.h"

#include <cmath>

#include "fight/character/BaseCharacter.h"
#include "fight/character/Controller.h"
#include "fight/character/FighterPhysicController.h"
#include "framework/audio/AudioHandle.h"
#include "skills/BaseEffect.h"

void CharacterBlockState::EnterState() { _parent->CroosFadeAnimation("guard", 0.1f, 0.0f, 0.0f); }

void CharacterBlockState::ExcuseState() {
    _parent->UpdateFacingEnemy();
    _parent->CheckLayerOfChar();
}

void CharacterBlockState::CheckNextState() {
    if (!_parent->Input().blockHold) _parent->ChangeState(_parent->idleState.get(), false);
}

void CharacterBlockState::ReloadState(ReloadStateParam* /*reloadData*/) {
    BaseCharacter& f = *_parent;
    if (f.audioHandle) f.audioHandle->PlaySound("block");
    if (f.physicHandler) f.physicHandler->SetForceHitted(f.GetAtkDirection(false), hitEvent, true);
    if (!f.animInfo) return;
    const EffectData& data = f.animInfo->blockEffect;
    // The sound and push have already happened here, so a fighter without a named flash still
    // reacts.
    if (data.intPoolData.namePoolObject.empty()) return;
    BaseEffect* effect = f.SpawnEffectFromPool(data.intPoolData.namePoolObject);
    if (effect == nullptr) return;
    const float r = f.BodyTransform().Right().x * (f.isFacingRight ? 1.0f : -1.0f);
    const glm::vec3 at = f.Trans().Position();
    engine::Transform& t = effect->GetTransform();
    t.SetPosition(glm::vec3(at.x + data.offset.x * r, at.y + data.offset.y, 0.0f));
    glm::vec3 scale = t.LocalScale();
    // The absolute value drops any mirroring already on the effect: a scale of -2 becomes 2 facing
    // right and -2 facing left.
    scale.x = std::fabs(scale.x) * (f.isFacingRight ? 1.0f : -1.0f);
    t.SetLocalScale(scale);
    effect->StartEffect();
    effect->GetGameObject()->SetParent(f.bodyTrans.Get(), true);
}
