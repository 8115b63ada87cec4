#pragma once
// One music track of the audio manager. Tracks always loop.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/audio/MenuSoundIndex.h"

namespace KFramework {

struct Music {
    MusicIndex musicIndex = MusicIndex::None;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    engine::Ref<engine::AudioSource> source;
    KF_FIELDS(Music, musicIndex, clip, volume, pitch)
};

} // namespace KFramework
