#pragma once
// One interface sound of the audio manager: which index it answers, the clip (a placeholder sound name from
// assets/Audio/Sounds.json) and how it is played. `source` is the player made for it when the manager starts.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/audio/MenuSoundIndex.h"

namespace KFramework {

struct MenuSound {
    MenuSoundIndex soundIndex = MenuSoundIndex::None;
    std::string clip;
    float volume = 0.7f;
    float pitch = 1.0f;
    bool isLoop = false;
    engine::Ref<engine::AudioSource> source;
    KF_FIELDS(MenuSound, soundIndex, clip, volume, pitch, isLoop)
};

} // namespace KFramework
