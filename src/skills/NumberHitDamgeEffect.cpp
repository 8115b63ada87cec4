/*
 * Shows a damage number that fades in, rises and fades out. The end of the second fade calls
 * `HideEffect`, so the tween chain decides how long the effect lives; without a text the base
 * effect runs alone.
 */
#include "skills/NumberHitDamgeEffect.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

KF_REGISTER_COMPONENT(NumberHitDamgeEffect)

void NumberHitDamgeEffect::StartEffect() {
    engine::WorldText* text = textDamge.Get();
    if (text == nullptr) {
        BaseEffect::StartEffect();
        return;
    }
    text->color.a = 0.0f;
    // Tweens left from an earlier use would fight over the colour and height.
    engine::Tweens::Kill(text, false);
    engine::Transform& t = text->GetTransform();
    engine::Tweens::Kill(text->GetGameObject(), false);
    // The tween callbacks hold references, as text or effect may be destroyed before they run.
    engine::Ref<engine::WorldText> ref(text);
    auto getter = [ref] { return ref ? ref->color : glm::vec4(0.0f); };
    auto setter = [ref](const glm::vec4& c) {
        if (ref) ref->color = c;
    };
    engine::Ref<NumberHitDamgeEffect> self(this);
    // If `durationDeSpawn` were 1 and `kFade` 0.2, the text would be opaque at 0.2, wait 0.8, and
    // be gone at 1.2, while the rise ends at 1.
    const float hold = durationDeSpawn - kFade;
    engine::Tweens::Alpha(text, getter, setter, 1.0f, kFade)
        ->SetEase(engine::Ease::OutCubic)
        .OnComplete([ref, getter, setter, self, hold] {
            if (!ref) return;
            engine::Tweens::Alpha(ref.Get(), getter, setter, 0.0f, kFade)
                ->SetEase(engine::Ease::OutCubic)
                .SetDelay(hold)
                .OnComplete([self] {
                    if (self) self->HideEffect();
                });
        });
    engine::Tweens::MoveY(t, targetPosY, durationDeSpawn)->SetEase(engine::Ease::OutCubic);
}

void NumberHitDamgeEffect::HideEffect() {
    // The text is put back under the effect before the base hides it, so both go together.
    if (engine::WorldText* text = textDamge.Get()) text->GetGameObject()->SetParent(GetGameObject(), true);
    BaseEffect::HideEffect();
}

void NumberHitDamgeEffect::SetValueDamge(int damge) {
    if (engine::WorldText* text = textDamge.Get()) text->text = "-" + std::to_string(damge);
}
