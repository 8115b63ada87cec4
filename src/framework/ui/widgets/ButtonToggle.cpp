/*
 * Draws an on or off state by sliding a knob, tinting the track, knob and two labels, and updating
 * a state text or an icon. Awake wires the object's button to Click, and SetState draws the state
 * it is given. Position and colours can be tweened on real time, while the text and icon switch at
 * once.
 */
#include "framework/ui/widgets/ButtonToggle.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"

KF_REGISTER_COMPONENT(KFramework::ButtonToggle)

namespace KFramework {

namespace {

using engine::ui::Color;

// The colour tween interpolates a four-float vector, so both conversions must keep the same r, g,
// b, a order.
glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color FromVec(const glm::vec4& v) { return Color(v.x, v.y, v.z, v.w); }

// Sets a graphic's colour at once, or tweens it on real time (its earlier colour tween is stopped first).
void Tint(engine::ui::Graphic* g, const Color& to, bool smooth, float duration) {
    if (!g) return;
    engine::Tweens::Kill(g, false);
    if (!smooth) {
        g->SetColor(to);
        return;
    }
    // The tween may outlive the graphic, so its accessors go through a Ref and skip a graphic that
    // is gone.
    engine::Ref<engine::ui::Graphic> ref(g);
    engine::Tweens::Color(
        g, [ref] { return ref ? ToVec(ref->color) : glm::vec4(0.0f); }, [ref](const glm::vec4& v) { if (ref) ref->SetColor(FromVec(v)); },
        ToVec(to), duration)
        ->SetIgnoreTimeScale(true);
}

} // namespace

void ButtonToggle::Awake() {
    engine::ui::Button* button = GetGameObject()->GetComponent<engine::ui::Button>();
    if (!button) button = GetGameObject()->AddComponent<engine::ui::Button>();
    engine::Ref<ButtonToggle> self(this);
    button->onClick.AddListener([self] { self->Click(); });
}

void ButtonToggle::SetState(bool isOn, bool smooth) {
    // The knob gates all tinting as well as the slide: without it the track and labels keep their
    // colours, while the text or icon below still follows the state.
    if (engine::ui::RectTransform* knob = slide.Get()) {
        Tint(bgSlider.Get(), isOn ? colorBgSliderOn : colorBgSliderOff, smooth, duration);
        // The offset is mirrored around the anchor: a slideAmount of 30 puts the knob at x = 30
        // for on and -30 for off.
        const glm::vec2 target{isOn ? slideAmount : -slideAmount, 0.0f};
        engine::Tweens::Kill(knob, false);
        if (smooth) {
            engine::UiTweens::AnchorPos(*knob, target, duration)->SetIgnoreTimeScale(true);
        } else {
            knob->SetAnchoredPosition(target);
        }
        Tint(knob->GetGameObject()->GetComponent<engine::ui::Image>(), isOn ? colorSliderOn : colorSliderOff, smooth, duration);
        // The label of the current state turns white and the other takes colorTextOn, so switching
        // off makes textOFF white.
        Tint(textON.Get(), isOn ? Color::White() : colorTextOn, smooth, duration);
        Tint(textOFF.Get(), isOn ? colorTextOn : Color::White(), smooth, duration);
    }
    // The text takes precedence: with IsUseTextState and IsUseOffIcon both set, the icon is left
    // alone. IsUseTextAndColor counts only while IsUseOffIcon is false.
    if (IsUseTextState || (!IsUseOffIcon && IsUseTextAndColor)) {
        if (textState) textState->SetText(isOn ? "ON" : "OFF");
    } else if (IsUseOffIcon) {
        if (OffIcon) OffIcon->SetActive(!isOn);
    }
}

} // namespace KFramework
