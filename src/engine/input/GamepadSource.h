#pragma once
// Gamepads through SDL's game-controller layer, fed with controller events. Pads plugged in are opened when
// SDL's game-controller subsystem is running; events of pads that were not opened (synthetic ones in tests)
// count as well. Unplugging a pad lets go of everything it held.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/input/InputSource.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class GamepadSource : public InputSource {
public:
    GamepadSource();
    ~GamepadSource() override;
    GamepadSource(const GamepadSource&) = delete;
    GamepadSource& operator=(const GamepadSource&) = delete;

    // True when the event was a controller event.
    bool HandleEvent(const SDL_Event& event);
    void ButtonDown(int pad, int button);
    void ButtonUp(int pad, int button);
    // value in SDL's range (-32768..32767).
    void AxisMotion(int pad, int axis, int value);
    void PadRemoved(int pad);
    size_t OpenPadCount() const { return mOpen.size(); }

    void Sample(InputSnapshot& out, const InputMapping& mapping, int64_t frame) override;
    void ReleaseAll() override;

private:
    struct PadState {
        std::set<int> held;
        std::set<int> pressed;
        std::map<int, float> axes; // -1..1
        std::set<int> triggersPressed;
    };
    struct Closer {
        void operator()(_SDL_GameController* pad) const;
    };

    float AxisValue(int axis) const;
    bool AnyHeld(const std::vector<int>& buttons) const;
    bool AnyPressed(const std::vector<int>& buttons) const;

    std::map<int, PadState> mPads; // by joystick instance id
    std::map<int, std::unique_ptr<_SDL_GameController, Closer>> mOpen;
    float mTriggerThreshold = 0.5f;
};

} // namespace engine
