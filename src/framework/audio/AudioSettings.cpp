/*
 * Keeps one process-wide reader and asks it afresh on each query; no switch value is cached here.
 */
#include "framework/audio/AudioSettings.h"

namespace KFramework {

namespace {
// A function-local static is built on first use, so a reader can be installed whatever the order
// of static initialisation.
AudioSettings::SwitchReader& Reader() {
    static AudioSettings::SwitchReader reader;
    return reader;
}
} // namespace

void AudioSettings::SetSwitchReader(SwitchReader reader) { Reader() = std::move(reader); }

std::optional<AudioSettings::Switches> AudioSettings::Read() {
    const SwitchReader& reader = Reader();
    return reader ? reader() : std::nullopt;
}

bool AudioSettings::HasRecord() { return Read().has_value(); }

bool AudioSettings::SoundOn() {
    const auto switches = Read();
    return switches && switches->sound;
}

bool AudioSettings::MusicOn() {
    const auto switches = Read();
    return switches && switches->music;
}

} // namespace KFramework
