#pragma once
// The player's sound and music switches as the audio players read them. Before the player record exists
// (or is loaded) both read as off, so nothing plays and nothing fails.
namespace KFramework {

class AudioSettings {
public:
    static bool SoundOn();
    static bool MusicOn();
    // Whether a loaded player record is there to ask.
    static bool HasRecord();
};

} // namespace KFramework
