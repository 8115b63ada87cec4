#include "framework/audio/AudioSettings.h"

#include "data/record/GameData.h"

namespace KFramework {

bool AudioSettings::HasRecord() {
    GameData* data = GameData::I();
    return data != nullptr && data->IsLoaded();
}

bool AudioSettings::SoundOn() { return HasRecord() && GameData::I()->SoundStatus(); }

bool AudioSettings::MusicOn() { return HasRecord() && GameData::I()->MusicStatus(); }

} // namespace KFramework
