/*
 * Draws a two-state switch by cross-fading two backgrounds and sliding two knob images, at once or
 * with linear tweens on real time. A click raises the event and changes nothing on screen by
 * itself; OnTurning does the drawing. Both helpers kill the target's earlier tweens first, so
 * quick toggles do not leave two tweens writing the same value.
 */
#include "framework/ui/widgets/ButtonChangeSprite.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

KF_REGISTER_COMPONENT(KFramework::ButtonChangeSprite)

namespace KFramework {

namespace {

void FadeGroup(engine::ui::CanvasGroup* g, float alpha, float duration) {
    if (!g) return;
    engine::Tweens::Kill(g, false);
    // Covers a call without animation, which passes 0, as well as a configured duration of zero or
    // less.
    if (duration <= 0.0f) {
        g->SetAlpha(alpha);
        return;
    }
    engine::UiTweens::Fade(*g, alpha, duration)
        ->SetEase(engine::Ease::Linear)
        .SetIgnoreTimeScale(true);
}

// Pivot and both anchors go to the same point, so the knob hugs that side of its track.
void SlideKnob(engine::ui::Image* img, glm::vec2 side, float duration) {
    if (!img) return;
    engine::ui::RectTransform* rt = img->GetRectTransform();
    if (!rt) return;
    // The three tweens below are tagged with the image, so this one kill stops the whole set from
    // an earlier slide.
    engine::Tweens::Kill(img, false);
    if (duration <= 0.0f) {
        rt->SetPivot(side);
        rt->SetAnchors(side, side);
        return;
    }
    // The getters and setters run on later frames; through the Ref they do nothing once the rect
    // is gone.
    engine::Ref<engine::ui::RectTransform> ref(rt);
    auto tween = [&](auto get, auto set) {
        engine::Tweens::To<glm::vec2>(get, set, side, duration, img)->SetEase(engine::Ease::Linear).SetIgnoreTimeScale(true);
    };
    // Pivot and anchors run with the same duration and ease, so they move in step: half way
    // between the sides all three have x at 0.5 and the knob sits centred on the track.
    tween([ref] { return ref ? ref->pivot : glm::vec2(0.0f); }, [ref](const glm::vec2& v) { if (ref) ref->SetPivot(v); });
    tween([ref] { return ref ? ref->anchorMin : glm::vec2(0.0f); }, [ref](const glm::vec2& v) { if (ref) ref->SetAnchorMin(v); });
    tween([ref] { return ref ? ref->anchorMax : glm::vec2(0.0f); }, [ref](const glm::vec2& v) { if (ref) ref->SetAnchorMax(v); });
}

} // namespace

void ButtonChangeSprite::Awake() {
    engine::ui::Button* button = GetGameObject()->GetComponent<engine::ui::Button>();
    // A missing button is added, so the switch also reacts to clicks on an object set up without
    // one.
    if (!button) button = GetGameObject()->AddComponent<engine::ui::Button>();
    engine::Ref<ButtonChangeSprite> self(this);
    button->onClick.AddListener([self] { self->Click(); });
}

void ButtonChangeSprite::OnTurning(bool status, bool canUseAnim) {
    const float fade = canUseAnim ? durationFade : 0.0f;
    FadeGroup(canvasBgSlideOn.Get(), status ? 1.0f : 0.0f, fade);
    FadeGroup(canvasBgSlideOff.Get(), status ? 0.0f : 1.0f, fade);
    ChangeStatusSlide(status, canUseAnim);
}

void ButtonChangeSprite::ChangeStatusSlide(bool status, bool canUseAnim) {
    // On gives x = 1, the right edge, and off gives x = 0, the left edge; y stays at 0.5, the
    // middle of the track.
    const glm::vec2 side = status ? glm::vec2(1.0f, 0.5f) : glm::vec2(0.0f, 0.5f);
    const float move = canUseAnim ? durationMoveSlide : 0.0f;
    SlideKnob(imgSlideOn.Get(), side, move);
    SlideKnob(imgSlideOff.Get(), side, move);
}

} // namespace KFramework
