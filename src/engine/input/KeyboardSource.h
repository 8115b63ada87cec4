#pragma once
// The keyboard, by scancode, fed with SDL key events (repeats ignored). Losing window focus lets go of every
// key, so none stays stuck down.
#include <set>
#include <vector>

#include "engine/input/InputSource.h"

union SDL_Event;

namespace engine {

class KeyboardSource : public InputSource {
public:
    // True when the event was a key event.
    bool HandleEvent(const SDL_Event& event);
    void KeyDown(int scancode);
    void KeyUp(int scancode);
    bool IsKeyHeld(int scancode) const { return mHeld.count(scancode) != 0; }

    void Sample(InputSnapshot& out, const InputMapping& mapping, int64_t frame) override;
    void ReleaseAll() override;

private:
    bool AnyHeld(const std::vector<int>& keys) const;
    bool AnyPressed(const std::vector<int>& keys) const;

    std::set<int> mHeld;
    std::set<int> mPressed; // since the last sample
};

} // namespace engine
