/*
 * Keeps the set of keys now down and the set that went down since the last sample, and turns them
 * into the mapping's buttons and axes. Events fill the sets between frames; Sample reads both and
 * empties the second.
 */
#include "engine/input/KeyboardSource.h"

#include <SDL2/SDL_events.h>

#include "engine/input/InputMapping.h"

namespace engine {

bool KeyboardSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (!event.key.repeat) KeyDown(int(event.key.keysym.scancode));
        return true;
    case SDL_KEYUP:
        KeyUp(int(event.key.keysym.scancode));
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
        return false;
    default: return false;
    }
}

void KeyboardSource::KeyDown(int scancode) {
    // A key already held adds no new press, even when KeyDown is called twice without a KeyUp.
    if (mHeld.insert(scancode).second) mPressed.insert(scancode);
}

// The press stays in mPressed, so a tap that ends before the next sample is still reported.
void KeyboardSource::KeyUp(int scancode) { mHeld.erase(scancode); }

bool KeyboardSource::AnyHeld(const std::vector<int>& keys) const {
    for (int k : keys)
        if (mHeld.count(k)) return true;
    return false;
}

bool KeyboardSource::AnyPressed(const std::vector<int>& keys) const {
    for (int k : keys)
        if (mPressed.count(k)) return true;
    return false;
}

void KeyboardSource::Sample(InputSnapshot& out, const InputMapping& mapping, int64_t) {
    for (const ButtonBinding& b : mapping.buttons)
        if (!b.keys.empty()) out.Hold(b.name, AnyHeld(b.keys), AnyPressed(b.keys));
    for (const AxisBinding& a : mapping.axes) {
        float v = 0.0f;
        // Opposite keys held together cancel out: 1 - 1 = 0.
        if (AnyHeld(a.positiveKeys)) v += 1.0f;
        if (AnyHeld(a.negativeKeys)) v -= 1.0f;
        out.Axis(a.name, v);
    }
    // Cleared after the loop because one key may serve several buttons.
    mPressed.clear();
}

void KeyboardSource::ReleaseAll() {
    mHeld.clear();
    mPressed.clear();
}

} // namespace engine
