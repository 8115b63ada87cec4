/*
 * Holds the state of the on-screen buttons and joystick and decides which of them can be used now.
 * The UI's calls change this state between frames, and Sample reports it under the virtual names.
 * Changes to visibility or locks end in ReleaseUnusable, so a control that can't be used is never
 * left held. Controls that are bound also limit the other sources, through FilterOtherSources.
 */
#include "engine/input/TouchControls.h"

namespace engine {

void TouchControls::SetVisible(bool visible) {
    mVisible = visible;
    ReleaseUnusable();
}

void TouchControls::SetLocked(bool locked) {
    mLocked = locked;
    ReleaseUnusable();
}

// A button that already exists keeps its state.
void TouchControls::AddButton(const std::string& name) { mButtons.try_emplace(name); }

void TouchControls::SetButtonVisible(const std::string& name, bool visible) {
    mButtons[name].visible = visible;
    ReleaseUnusable();
}

void TouchControls::SetButtonLocked(const std::string& name, bool locked) {
    mButtons[name].locked = locked;
    ReleaseUnusable();
}

bool TouchControls::IsButtonVisible(const std::string& name) const {
    auto it = mButtons.find(name);
    // A name without an entry counts as visible, and as unlocked below, so a button needs no
    // AddButton before its first press.
    return it == mButtons.end() || it->second.visible;
}

bool TouchControls::IsButtonLocked(const std::string& name) const {
    auto it = mButtons.find(name);
    return it != mButtons.end() && it->second.locked;
}

bool TouchControls::IsButtonUsable(const std::string& name) const {
    return mVisible && !mLocked && IsButtonVisible(name) && !IsButtonLocked(name);
}

bool TouchControls::PressButton(const std::string& name) {
    if (!IsButtonUsable(name)) return false;
    Button& b = mButtons[name];
    if (!b.held) b.pressed = true;
    b.held = true;
    return true;
}

void TouchControls::ReleaseButton(const std::string& name) {
    auto it = mButtons.find(name);
    // The pending press is kept, so a quick tap still reaches the next sample.
    if (it != mButtons.end()) it->second.held = false;
}

bool TouchControls::IsButtonHeld(const std::string& name) const {
    auto it = mButtons.find(name);
    return it != mButtons.end() && it->second.held;
}

void TouchControls::SetJoystickVisible(bool visible) {
    mJoystickVisible = visible;
    ReleaseUnusable();
}

void TouchControls::SetJoystickLocked(bool locked) {
    mJoystickLocked = locked;
    ReleaseUnusable();
}

bool TouchControls::SetJoystick(const glm::vec2& value) {
    if (!IsJoystickUsable()) return false;
    // The clamp limits each component, then the length is cut to the unit circle: (1, 1) has
    // length 1.41 and becomes about (0.71, 0.71), so diagonals are no stronger than straight
    // pushes. Shorter values pass unchanged.
    glm::vec2 v = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f));
    const float len = glm::length(v);
    mJoystick = len > 1.0f ? v / len : v;
    return true;
}

// Binds are counted, so with two binders the button stays bound until both have let go. Extra
// unbinds stop at zero.
void TouchControls::BindButton(const std::string& name) { ++mButtons[name].binds; }

void TouchControls::UnbindButton(const std::string& name) {
    auto it = mButtons.find(name);
    if (it != mButtons.end() && it->second.binds > 0) --it->second.binds;
}

bool TouchControls::IsButtonBound(const std::string& name) const {
    auto it = mButtons.find(name);
    return it != mButtons.end() && it->second.binds > 0;
}

// A button that isn't bound passes through even when locked or hidden, since no on-screen control
// stands for it.
void TouchControls::FilterOtherSources(InputSnapshot& others) const {
    for (auto& [name, sample] : others.buttons)
        if (IsButtonBound(name) && !IsButtonUsable(name)) sample = ButtonSample{};
    if (IsJoystickBound() && !IsJoystickUsable()) {
        if (auto it = others.axes.find(kHorizontal); it != others.axes.end()) it->second = 0.0f;
        if (auto it = others.axes.find(kVertical); it != others.axes.end()) it->second = 0.0f;
    }
}

void TouchControls::Sample(InputSnapshot& out, const InputMapping&, int64_t) {
    for (auto& [name, b] : mButtons) {
        out.Hold(name, b.held, b.pressed);
        b.pressed = false;
    }
    // A resting joystick adds 0, which can't override a stronger value from another source.
    out.Axis(kHorizontal, mJoystick.x);
    out.Axis(kVertical, mJoystick.y);
}

void TouchControls::ReleaseAll() {
    for (auto& [name, b] : mButtons) {
        b.held = false;
        b.pressed = false;
    }
    mJoystick = glm::vec2(0.0f);
}

void TouchControls::ReleaseUnusable() {
    for (auto& [name, b] : mButtons)
        if (!IsButtonUsable(name)) {
            b.held = false;
            // The pending press goes too, or a button locked just after a tap would still fire at
            // the next sample.
            b.pressed = false;
        }
    if (!IsJoystickUsable()) mJoystick = glm::vec2(0.0f);
}

} // namespace engine
