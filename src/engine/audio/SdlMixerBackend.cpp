/*
 * Plays sounds on SDL_mixer channels and hands out voice ids that stand for them. Play fetches or
 * renders a chunk, starts it on a channel and writes a new id in mChannelVoice; the other calls
 * turn the id back into a channel with ChannelOf. When a channel is reused its old id is
 * overwritten, so late calls on that voice find nothing and do nothing. If the device did not
 * open, Play returns 0, which is no voice.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace engine {

void SdlMixerBackend::ChunkFree::operator()(Mix_Chunk* c) const {
    if (c) Mix_FreeChunk(c); // the samples are ours (allocated = 0): only the chunk itself goes
}

SdlMixerBackend::SdlMixerBackend() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("audio: no audio device (", SDL_GetError(), "); sound is off");
            return;
        }
        // The destructor shuts down SDL audio only if it was started here, also when opening the
        // mixer fails below.
        mStartedAudio = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("audio: the mixer could not open the device (", Mix_GetError(), "); sound is off");
        return;
    }
    Uint16 format = 0;
    // The device may run at another rate or channel count than asked. Raw chunks are not
    // converted, so they are rendered with the values read back here.
    Mix_QuerySpec(&mRate, &format, &mOutChannels);
    Mix_AllocateChannels(kChannels);
    // Reserves channels 0 and 1: a request for any free channel (-1) skips them, which leaves 30
    // for effects.
    Mix_ReserveChannels(kMusicChannels);
    mChannelVoice.assign(kChannels, 0);
    mOpen = true;
}

SdlMixerBackend::~SdlMixerBackend() {
    if (mOpen) {
        // Nothing may be mixing from a chunk once it is freed.
        Mix_HaltChannel(-1);
        // Cleared by hand because members are destroyed only after this body, when the mixer would
        // already be closed.
        mChunks.clear();
        Mix_CloseAudio();
    }
    if (mStartedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const SoundDesc& sound, float pitch) {
    // Pitch is rounded to hundredths to limit the number of chunks: 1.004 and 1.0 both give 100
    // and share one. The key holds only name and pitch, so a description replaced under the same
    // name keeps its earlier chunk.
    const int cents = int(std::lround(std::clamp(pitch, 0.1f, 10.0f) * 100.0f));
    const std::string key = sound.name + "@" + std::to_string(cents);
    auto it = mChunks.find(key);
    if (it != mChunks.end()) return it->second.chunk.get();
    Cached c;
    c.samples = SoundSynth::RenderS16(sound, mRate, mOutChannels, float(cents) / 100.0f);
    c.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()), Uint32(c.samples.size() * sizeof(int16_t))));
    if (!c.chunk) {
        Log::Warning("audio: could not make a chunk for '", sound.name, "': ", Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* raw = c.chunk.get();
    mChunks.emplace(key, std::move(c)); // moving the vector keeps its buffer
    return raw;
}

int SdlMixerBackend::FreeMusicChannel() const {
    for (int ch = 0; ch < kMusicChannels; ++ch)
        if (!Mix_Playing(ch)) return ch;
    return 0; // both busy: the first one is taken over
}

int SdlMixerBackend::Play(const PlayRequest& request, const SoundDesc& sound) {
    if (!mOpen) return 0;
    Mix_Chunk* chunk = ChunkFor(sound, request.pitch);
    if (!chunk) return 0;
    const int loops = request.loop ? -1 : 0;
    int channel;
    if (request.channel == AudioChannel::Music) {
        channel = FreeMusicChannel();
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, chunk, loops);
    } else {
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    if (channel < 0 || channel >= int(mChannelVoice.size())) {
        if (!mWarnedBusy) Log::Warning("audio: every channel is busy; '", request.clip, "' is dropped");
        mWarnedBusy = true;
        return 0;
    }
    // SDL_mixer keeps a channel's volume from one sound to the next, so it is set at each start.
    // 0.5 becomes 64 of 128.
    Mix_Volume(channel, int(std::lround(std::clamp(request.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const int voice = mNextVoice++;
    mChannelVoice[size_t(channel)] = voice;
    return voice;
}

int SdlMixerBackend::ChannelOf(int voice) const {
    // Id 0 marks a channel without a voice, so it must not be searched for.
    if (voice <= 0) return -1;
    for (size_t ch = 0; ch < mChannelVoice.size(); ++ch)
        if (mChannelVoice[ch] == voice) return int(ch);
    return -1;
}

void SdlMixerBackend::Stop(int voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    mChannelVoice[size_t(ch)] = 0;
}

void SdlMixerBackend::Pause(int voice) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlMixerBackend::Resume(int voice) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Resume(ch);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerBackend::IsPlaying(int voice) const {
    const int ch = ChannelOf(voice);
    // Mix_Playing stays true for a paused channel, hence the second test. A voice that ended by
    // itself keeps its id in the table, but its channel no longer plays.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

bool SdlMixerBackend::IsPaused(int voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && Mix_Paused(ch);
}

} // namespace engine
