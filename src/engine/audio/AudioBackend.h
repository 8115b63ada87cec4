#pragma once
// Where sound goes: the SDL_mixer device on the desktop, a recorder in tests and headless runs. A voice is one
// playing sound, named by an id (0: nothing was played). Volumes given here are final (source x channel x
// master, 0 when muted).
#include <string>

#include "engine/audio/SoundLibrary.h"
#include "engine/data/Json.h"

namespace engine {

// In JSON: read as "Effects" or "Music" (or 0 and 1), written as the integer.
enum class AudioChannel { Effects = 0, Music = 1 };
void WriteJsonValue(Json& out, const AudioChannel& channel);
bool ReadJsonValue(const Json& j, AudioChannel& channel, JsonReader& r);

struct PlayRequest {
    std::string clip;
    float volume = 1.0f; // final gain
    float pitch = 1.0f;
    bool loop = false;
    AudioChannel channel = AudioChannel::Effects;
    bool oneShot = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual int Play(const PlayRequest& request, const SoundDesc& sound) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Sounding: started, not paused, not finished or stopped.
    virtual bool IsPlaying(int voice) const = 0;
    virtual bool IsPaused(int voice) const = 0;
    // Once a frame, with the engine's real time.
    virtual void Update(double /*realTime*/) {}
};

} // namespace engine
