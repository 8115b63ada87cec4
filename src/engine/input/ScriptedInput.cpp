/*
 * Plays back scripted input through the same snapshot as the real sources. The public calls queue
 * steps; Sample takes those that are due, applies them to the stored button and axis state and
 * reports that state. A pressed button or a set axis therefore lasts over later frames until
 * another step or ReleaseAll changes it.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

void ScriptedInput::Add(int64_t frame, Kind kind, const std::string& name, float value) {
    mSteps.push_back({frame, kind, name, value, mNextOrder++});
}

void ScriptedInput::PressAt(const std::string& button, int64_t frame) { Add(frame, Kind::Press, button, 0.0f); }
void ScriptedInput::ReleaseAt(const std::string& button, int64_t frame) { Add(frame, Kind::Release, button, 0.0f); }
void ScriptedInput::TapAt(const std::string& button, int64_t frame) { Add(frame, Kind::Tap, button, 0.0f); }
void ScriptedInput::SetAxisAt(const std::string& axis, float value, int64_t frame) {
    Add(frame, Kind::Axis, axis, std::clamp(value, -1.0f, 1.0f));
}

void ScriptedInput::Clear() {
    mSteps.clear();
    ReleaseAll();
}

void ScriptedInput::Sample(InputSnapshot& out, const InputMapping&, int64_t frame) {
    // Steps due now run in the order they were scripted.
    std::vector<Step> due;
    std::vector<Step> later;
    // Steps whose frame has passed are due as well, so a skipped frame loses none, and kNext (-1)
    // is due at any frame from 0 up.
    for (Step& s : mSteps) (s.frame <= frame ? due : later).push_back(std::move(s));
    mSteps = std::move(later);
    std::sort(due.begin(), due.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    for (const Step& s : due) {
        switch (s.kind) {
        case Kind::Press: {
            ButtonSample& b = mButtons[s.name];
            if (!b.held) b.pressed = true;
            b.held = true;
            break;
        }
        case Kind::Release: mButtons[s.name].held = false; break;
        case Kind::Tap: {
            ButtonSample& b = mButtons[s.name];
            // On a button already held, a tap ends the hold: the manager then sees up without a
            // new down.
            b.pressed = true;
            b.held = false;
            break;
        }
        case Kind::Axis: mAxes[s.name] = s.value; break;
        }
    }
    for (auto& [name, b] : mButtons) {
        out.Hold(name, b.held, b.pressed);
        b.pressed = false;
    }
    for (auto& [name, v] : mAxes) out.Axis(name, v);
}

void ScriptedInput::ReleaseAll() {
    // Queued steps stay and still run when due; Clear drops them too.
    for (auto& [name, b] : mButtons) b = ButtonSample{};
    for (auto& [name, v] : mAxes) v = 0.0f;
}

} // namespace engine
