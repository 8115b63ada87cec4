/*
 * Fades the head's look-at in and out: SetData lowers the _onInit gate, then each frame Update
 * moves the weight and LateUpdate hands it to the puppet.
 */
#include "fight/ai/ControllerIK.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "fight/rig/FighterPuppet.h"

KF_REGISTER_COMPONENT(ControllerIK)

void ControllerIK::SetData(BaseCharacter* fighter) {
    _parent.Reset(fighter);
    animator.Reset(fighter ? fighter->animator.Get() : nullptr);
    _onInit = false;
}

void ControllerIK::Update() {
    if (_onInit) return;
    const BaseCharacter* f = _parent.Get();
    const bool watching = f && animator && f->_opponent && f->stateID() == StateID::IdleStateID;
    const float target = watching ? 1.0f : 0.0f;
    // The step is a share of the remaining gap: a frame of 0.02 s closes 3 percent of it. The
    // clamp keeps a frame longer than 0.67 s from overshooting the target.
    const float t = std::clamp(static_cast<float>(engine::Time::DeltaTime()) * EaseFactor, 0.0f, 1.0f);
    _lookWeight += (target - _lookWeight) * t;
}

void ControllerIK::LateUpdate() {
    if (_onInit) return;
    const BaseCharacter* f = _parent.Get();
    engine::Animator* a = animator.Get();
    if (f == nullptr || a == nullptr || !f->_opponent) return;
    if (auto* puppet = a->GetGameObject()->GetComponent<FighterPuppet>())
        puppet->SetLookAt(f->_opponent->GetGameObject(), _lookWeight);
}
