#pragma once
// The ears of the scene. The game is 2D and every sound is heard the same wherever it plays, so the
// listener only carries the global controls: the master volume and a pause of all sound.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static void SetVolume(float volume);
    static float Volume();
    static void SetPause(bool paused);
    static bool IsPaused();
};

} // namespace engine
