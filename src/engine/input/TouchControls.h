#pragma once
// The on-screen touch controls as a model: named buttons and a joystick that the battle HUD shows, hides and
// locks, and that the UI presses (on desktop the mouse does, through the HUD's widgets). A hidden or locked
// control ignores presses and lets go of what it held. The joystick drives "Horizontal" and "Vertical".
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

namespace engine {

class TouchControls : public InputSource {
public:
    static constexpr const char* kHorizontal = "Horizontal";
    static constexpr const char* kVertical = "Vertical";

    // The whole rig.
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool visible);
    bool IsVisible() const { return mVisible; }
    void SetLocked(bool locked);
    bool IsLocked() const { return mLocked; }

    // Buttons are made on first mention.
    void AddButton(const std::string& name);
    bool HasButton(const std::string& name) const { return mButtons.count(name) != 0; }
    void SetButtonVisible(const std::string& name, bool visible);
    void SetButtonLocked(const std::string& name, bool locked);
    bool IsButtonVisible(const std::string& name) const;
    bool IsButtonLocked(const std::string& name) const;
    // Whether the button takes presses now (rig and button shown and unlocked).
    bool IsButtonUsable(const std::string& name) const;
    // False when the press was ignored (hidden or locked).
    bool PressButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    bool IsButtonHeld(const std::string& name) const;

    void SetJoystickVisible(bool visible);
    void SetJoystickLocked(bool locked);
    bool IsJoystickVisible() const { return mJoystickVisible; }
    bool IsJoystickLocked() const { return mJoystickLocked; }
    bool IsJoystickUsable() const { return mVisible && !mLocked && mJoystickVisible && !mJoystickLocked; }
    // value: the stick's offset, each axis -1..1 (longer vectors are shortened to length 1).
    bool SetJoystick(const glm::vec2& value);
    void ReleaseJoystick() { mJoystick = glm::vec2(0.0f); }
    glm::vec2 Joystick() const { return mJoystick; }

    // On-screen widgets bind the controls they draw (counted: two widgets may draw one name). While a
    // control is bound, the keyboard, pads and scripts press it only when it is usable: a hidden or locked
    // control ignores them too. An unbound name (no widget on screen) is left to the other sources.
    void BindButton(const std::string& name);
    void UnbindButton(const std::string& name);
    bool IsButtonBound(const std::string& name) const;
    void BindJoystick() { ++mJoystickBinds; }
    void UnbindJoystick() { if (mJoystickBinds > 0) --mJoystickBinds; }
    bool IsJoystickBound() const { return mJoystickBinds > 0; }
    // Drops what the other sources hold of bound controls that are not usable now.
    void FilterOtherSources(InputSnapshot& others) const;

    void Sample(InputSnapshot& out, const InputMapping& mapping, int64_t frame) override;
    void ReleaseAll() override;

private:
    struct Button {
        bool visible = true;
        bool locked = false;
        bool held = false;
        bool pressed = false;
        int binds = 0;
    };
    void ReleaseUnusable();

    std::map<std::string, Button> mButtons;
    bool mVisible = true;
    bool mLocked = false;
    bool mJoystickVisible = true;
    bool mJoystickLocked = false;
    glm::vec2 mJoystick{0.0f};
    int mJoystickBinds = 0;
};

} // namespace engine
