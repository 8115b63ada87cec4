#include "skills/BaseEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/StandInLog.h"

KF_REGISTER_COMPONENT(BaseEffect)

void BaseEffect::StartEffect() {
    StandInLog::Note("BaseEffect", "pooled effects are not built yet; an effect shows its shape for 0.3 s");
    _runDeltaTime = 0.0f;
}

void BaseEffect::Update() {
    _runDeltaTime += static_cast<float>(engine::Time::DeltaTime());
    if (_runDeltaTime >= durationDeSpawn) HideEffect();
}

void BaseEffect::HideEffect() {
    if (engine::GameObject* parent = backupTransParent.Get()) GetGameObject()->SetParent(parent, false);
    ReturnToPool();
}
