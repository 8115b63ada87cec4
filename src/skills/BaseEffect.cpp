/*
 * Plays an effect's particles, sums frame time and returns the object to its pool when its time is
 * up.
 */
#include "skills/BaseEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(BaseEffect)

void BaseEffect::StartEffect() {
    for (const engine::Ref<engine::ParticleSystem>& particles : listParticles)
        if (engine::ParticleSystem* p = particles.Get()) p->Play();
    _runDeltaTime = 0.0f;
}

void BaseEffect::Update() {
    // With the default 0.3 and frames of 0.016, the 19th frame (0.304) hides it.
    _runDeltaTime += static_cast<float>(engine::Time::DeltaTime());
    if (_runDeltaTime >= durationDeSpawn) HideEffect();
}

void BaseEffect::HideEffect() {
    if (engine::GameObject* parent = backupTransParent.Get()) GetGameObject()->SetParent(parent, false);
    ReturnToPool();
}
