#pragma once
// One named sound of a fighter's bank (built from the character sound table when the fighter is made).
#include <string>

#include "engine/data/Reflect.h"

namespace KFramework {

struct SoundData {
    std::string nameSound;
    std::string clip;
    float volume = 0.7f;
    float pitch = 1.0f;
    bool isLoop = false;
    KF_FIELDS(SoundData, nameSound, clip, volume, pitch, isLoop)
};

} // namespace KFramework
