#pragma once
// A floating damage number: starting fades the text in (0.15 s), lifts it to `targetPosY` over
// `durationDeSpawn` and fades it out (0.15 s) after `durationDeSpawn`, then hides it; the tweens run in game
// time. A new start kills the previous tweens without completing them. It has no lifetime timer of its own.
#include "engine/core/Ref.h"
#include "engine/render/WorldText.h"
#include "skills/BaseEffect.h"

class NumberHitDamgeEffect : public BaseEffect {
public:
    static constexpr float kFade = 0.15f;

    engine::Ref<engine::WorldText> textDamge;
    float targetPosY = 0.0f;

    KF_FIELDS_DERIVED(NumberHitDamgeEffect, BaseEffect, textDamge, targetPosY)

    void StartEffect() override;
    void HideEffect() override;
    // The text becomes "-" and the value.
    void SetValueDamge(int damge);

protected:
    void Update() override {}
};
