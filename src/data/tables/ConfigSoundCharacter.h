#pragma once
// The fighters' sound bank: every record becomes one named sound of each fighter.
#include <string>
#include <vector>

#include "data/tables/AssetRef.h"
#include "engine/data/Reflect.h"

struct ConfigSoundCharacterRecord {
    std::string nameSound; // the name a fighter plays it by
    std::string nameClip;  // the audio clip's asset name
    float volume = 1.0f;
    float pitch = 1.0f;
    bool isLoop = false;

    KF_FIELDS(ConfigSoundCharacterRecord, nameSound, nameClip, volume, pitch, isLoop)
};

class ConfigSoundCharacter {
public:
    std::vector<ConfigSoundCharacterRecord> listData;
    std::vector<AudioClipRef> listSoundClipsData;

    // First record with that sound name, or null.
    const ConfigSoundCharacterRecord* GetConfigSoundData(const std::string& name) const;
    // First clip with that asset name, or null.
    const AudioClipRef* GetSoundData(const std::string& name) const;

    KF_FIELDS(ConfigSoundCharacter, listData, listSoundClipsData)
};
