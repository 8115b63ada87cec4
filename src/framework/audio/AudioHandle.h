#pragma once
// A fighter's bank of combat sounds, played and stopped by name. Each sound gets its own audio source on a
// child object named "<fighter>_<nameSound>_sound_<i>". With two sounds of one name, the first wins.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/audio/Sound.h"
#include "framework/audio/SoundData.h"

namespace KFramework {

class AudioHandle : public engine::Component {
public:
    std::vector<Sound> sounds;

    // A new bank from the list; the children of an earlier bank stay where they are.
    void InitAudio(const std::vector<SoundData>& list);
    // Silent while the player's sound setting is off.
    void PlaySound(const std::string& strNameSound);
    void StopSound(const std::string& strNameSound);
    void StopSoundSmooth(const std::string& strNameSound);
    void PauseSound();
    void ResumeSound();
    // Gives bank sound i the data i (clip, loop, volume); extra entries on either side are left alone.
    void LoadAudio(const std::vector<SoundData>& list);

    // The first bank sound of that name, or null.
    Sound* Find(const std::string& strNameSound);
};

} // namespace KFramework
