/*
 * Looks up sounds in two lists: a record found by its sound name carries nameClip, the kind of
 * name GetSoundData searches for.
 */
#include "data/tables/ConfigSoundCharacter.h"

const ConfigSoundCharacterRecord* ConfigSoundCharacter::GetConfigSoundData(const std::string& name) const {
    for (const auto& r : listData)
        if (r.nameSound == name) return &r;
    return nullptr;
}

const AudioClipRef* ConfigSoundCharacter::GetSoundData(const std::string& name) const {
    for (const auto& c : listSoundClipsData)
        if (c.name == name) return &c;
    return nullptr;
}
