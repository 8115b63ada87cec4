#pragma once
// The player's sound and music switches as the audio players read them. The player record installs the
// reader when the program starts (data/record/GameData.cpp). Before the record exists (or is loaded), or
// with no reader installed, both read as off, so nothing plays and nothing fails.
#include <functional>
#include <optional>

namespace KFramework {

class AudioSettings {
public:
    struct Switches {
        bool sound = false;
        bool music = false;
    };
    // The switches of the loaded record, or none while there is no loaded record.
    using SwitchReader = std::function<std::optional<Switches>()>;
    static void SetSwitchReader(SwitchReader reader);

    static bool SoundOn();
    static bool MusicOn();
    // Whether a loaded player record is there to ask.
    static bool HasRecord();

private:
    static std::optional<Switches> Read();
};

} // namespace KFramework
