#pragma once
// Sound on the desktop through SDL_mixer: every clip is rendered once per pitch into a chunk and mixed on
// SDL's audio thread. Two channels are kept for music, the rest serve effects. Pitch is fixed when a voice
// starts (the chunk is rendered at that pitch).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannels = 2;

    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // False when no audio device could be opened (the reason is logged).
    bool IsOpen() const { return mOpen; }

    const char* Name() const override { return "sdl_mixer"; }
    int Play(const PlayRequest& request, const SoundDesc& sound) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    struct Cached {
        std::vector<int16_t> samples; // the chunk points into these
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
    };
    Mix_Chunk* ChunkFor(const SoundDesc& sound, float pitch);
    int ChannelOf(int voice) const;
    int FreeMusicChannel() const;

    bool mOpen = false;
    bool mStartedAudio = false;
    int mRate = 44100;
    int mOutChannels = 2;
    std::map<std::string, Cached> mChunks;
    std::vector<int> mChannelVoice; // voice id on each mixer channel
    int mNextVoice = 1;
    bool mWarnedBusy = false;
};

} // namespace engine
