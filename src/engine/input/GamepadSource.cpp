/*
 * Collects SDL controller events into per-pad state and turns that into named buttons and axes
 * once per sample. HandleEvent updates held buttons, axis values and presses as events arrive;
 * Sample merges all pads through the mapping, writes the snapshot and then clears the presses.
 * Pads are keyed by SDL's joystick instance id.
 */
#include "engine/input/GamepadSource.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/input/InputMapping.h"

namespace engine {

void GamepadSource::Closer::operator()(_SDL_GameController* pad) const {
    if (pad) SDL_GameControllerClose(pad);
}

GamepadSource::GamepadSource() = default;
GamepadSource::~GamepadSource() = default;

bool GamepadSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return true;
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (!pad) {
            Log::Warning("gamepad ", event.cdevice.which, " could not be opened: ", SDL_GetError());
            return true;
        }
        // The added event carries a device index, whereas the later events carry the instance id,
        // so the id has to be fetched from the opened pad.
        const int id = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
        mOpen[id].reset(pad);
        Log::Info("gamepad connected: ", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(int(event.cdevice.which)); return true;
    case SDL_CONTROLLERBUTTONDOWN: ButtonDown(int(event.cbutton.which), int(event.cbutton.button)); return true;
    case SDL_CONTROLLERBUTTONUP: ButtonUp(int(event.cbutton.which), int(event.cbutton.button)); return true;
    case SDL_CONTROLLERAXISMOTION: AxisMotion(int(event.caxis.which), int(event.caxis.axis), int(event.caxis.value)); return true;
    default: return false;
    }
}

// Only the change from up to down counts as a press. It stays recorded after ButtonUp, so a tap
// that falls between two samples is still seen.
void GamepadSource::ButtonDown(int pad, int button) {
    PadState& p = mPads[pad];
    if (p.held.insert(button).second) p.pressed.insert(button);
}

void GamepadSource::ButtonUp(int pad, int button) {
    auto it = mPads.find(pad);
    if (it != mPads.end()) it->second.held.erase(button);
}

void GamepadSource::AxisMotion(int pad, int axis, int value) {
    PadState& p = mPads[pad];
    // SDL's range is -32768 to 32767, so the lowest value would come out just below -1 without the
    // clamp.
    const float v = std::clamp(float(value) / 32767.0f, -1.0f, 1.0f);
    const float before = p.axes[axis];
    p.axes[axis] = v;
    // A trigger pulled and let go between two samples still counts as a press.
    if (before < mTriggerThreshold && v >= mTriggerThreshold) p.triggersPressed.insert(axis);
}

// Dropping the state releases whatever the pad was holding, so nothing stays stuck after an
// unplug.
void GamepadSource::PadRemoved(int pad) {
    mPads.erase(pad);
    mOpen.erase(pad);
}

// The pad pushed furthest wins and keeps its sign: 0.2 and -0.7 give -0.7. With no pads the result
// is 0.
float GamepadSource::AxisValue(int axis) const {
    float best = 0.0f;
    for (auto& [id, p] : mPads) {
        auto it = p.axes.find(axis);
        if (it != p.axes.end() && std::abs(it->second) > std::abs(best)) best = it->second;
    }
    return best;
}

bool GamepadSource::AnyHeld(const std::vector<int>& buttons) const {
    for (auto& [id, p] : mPads)
        for (int b : buttons)
            if (p.held.count(b)) return true;
    return false;
}

bool GamepadSource::AnyPressed(const std::vector<int>& buttons) const {
    for (auto& [id, p] : mPads)
        for (int b : buttons)
            if (p.pressed.count(b)) return true;
    return false;
}

void GamepadSource::Sample(InputSnapshot& out, const InputMapping& mapping, int64_t) {
    // Stored for AxisMotion, which has no mapping at hand when events arrive between samples.
    mTriggerThreshold = mapping.triggerThreshold;
    for (const ButtonBinding& b : mapping.buttons) {
        bool held = AnyHeld(b.gamepadButtons), pressed = AnyPressed(b.gamepadButtons);
        for (int axis : b.gamepadTriggers) {
            held = held || AxisValue(axis) >= mapping.triggerThreshold;
            for (auto& [id, p] : mPads) pressed = pressed || p.triggersPressed.count(axis) != 0;
        }
        // Buttons with no gamepad binding are left out of the snapshot altogether.
        if (!b.gamepadButtons.empty() || !b.gamepadTriggers.empty()) out.Hold(b.name, held, pressed);
    }
    for (const AxisBinding& a : mapping.axes) {
        float v = 0.0f;
        if (a.gamepadAxis >= 0) {
            // With a dead zone of 0.2, a raw 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -0.6 becomes
            // -0.5. A dead zone of 1 never reaches the division, as raw cannot exceed 1.
            float raw = AxisValue(a.gamepadAxis);
            if (a.invertGamepadAxis) raw = -raw;
            // Rescaled past the dead zone so a full push still reads 1.
            if (std::abs(raw) > a.deadZone) v = std::copysign((std::abs(raw) - a.deadZone) / (1.0f - a.deadZone), raw);
        }
        if (AnyHeld(a.gamepadPositive)) v = 1.0f;
        // Buttons override the stick, and holding both directions cancels to 0.
        if (AnyHeld(a.gamepadNegative)) v = v > 0.0f ? 0.0f : -1.0f;
        out.Axis(a.name, std::clamp(v, -1.0f, 1.0f));
    }
    // Cleared after all bindings are read, because several may share a button. A second Sample
    // without new events would report no presses.
    for (auto& [id, p] : mPads) {
        p.pressed.clear();
        p.triggersPressed.clear();
    }
}

// Pads stay open. A button still physically down reads as released until its next down event, and
// a stick reads 0 until it moves.
void GamepadSource::ReleaseAll() {
    for (auto& [id, p] : mPads) p = PadState{};
}

} // namespace engine
