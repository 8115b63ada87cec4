/*
 * Converts audio channels to and from JSON, writing the integer but reading either the name or the
 * integer. A rejected value leaves channel unchanged and puts the reason in the reader.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

void WriteJsonValue(Json& out, const AudioChannel& channel) { out = int(channel); }

bool ReadJsonValue(const Json& j, AudioChannel& channel, JsonReader& r) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Effects" || s == "Music") {
            channel = s == "Music" ? AudioChannel::Music : AudioChannel::Effects;
            return true;
        }
        r.Fail("unknown audio channel '" + s + "' (Effects or Music)");
        return false;
    }
    // The value is checked before the cast, so only 0 and 1 become an enum value; 2 or 1.0 fails.
    if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
        channel = AudioChannel(j.get<int64_t>());
        return true;
    }
    r.Fail(std::string("expected \"Effects\" or \"Music\", got ") + JsonTypeName(j));
    return false;
}

} // namespace engine
