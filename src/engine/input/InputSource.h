#pragma once
// A source of game input (keyboard, gamepad, touch controls, a test script). Once per frame the input
// manager asks each source for what it holds now and what was pressed since the last sample, by virtual name.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

class InputMapping;

struct ButtonSample {
    bool held = false;    // down at the moment of sampling
    bool pressed = false; // went down since the last sample (a tap may already be released)
};

struct InputSnapshot {
    std::map<std::string, ButtonSample> buttons;
    std::map<std::string, float> axes;

    void Hold(const std::string& name, bool held, bool pressed) {
        ButtonSample& b = buttons[name];
        b.held = b.held || held;
        b.pressed = b.pressed || pressed;
    }
    // The strongest value wins, so a resting source never hides a moving one.
    void Axis(const std::string& name, float value) {
        auto [it, added] = axes.try_emplace(name, value);
        if (!added && std::abs(value) > std::abs(it->second)) it->second = value;
    }
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Adds this source's state to the frame's snapshot and forgets its presses since the last sample.
    virtual void Sample(InputSnapshot& out, const InputMapping& mapping, int64_t frame) = 0;
    // Lets go of everything (focus lost, source switched off).
    virtual void ReleaseAll() = 0;
};

} // namespace engine
