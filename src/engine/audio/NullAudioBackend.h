#pragma once
// The silent backend of tests and headless runs: it plays nothing and records every request with the real
// time and frame it came at. A voice that does not loop ends after its sound's (pitched) duration. The record
// keeps the latest kMaxEvents requests (at least half that many after a trim), so a headless run of hours
// does not grow with it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class eAudioEvent { Play = 0, Stop = 1, Pause = 2, Resume = 3, Volume = 4 };

struct AudioEvent {
    eAudioEvent kind = eAudioEvent::Play;
    int voice = 0;
    std::string clip;
    AudioChannel channel = AudioChannel::Effects;
    bool loop = false;
    bool oneShot = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    double time = 0.0; // real seconds since the engine started
    int64_t frame = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxEvents = 1u << 12;

    const char* Name() const override { return "null"; }
    int Play(const PlayRequest& request, const SoundDesc& sound) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    void Update(double realTime) override { mNow = realTime; }
    // Reads the time at every call (the audio system gives it the engine's real time), so a sound ends at
    // the right moment between frames too.
    void SetClock(std::function<double()> clock) { mClock = std::move(clock); }

    const std::vector<AudioEvent>& Events() const { return mEvents; }
    // The events of one kind, in order.
    std::vector<AudioEvent> EventsOf(eAudioEvent kind) const;
    // Voices sounding now.
    std::vector<int> PlayingVoices() const;
    void ClearEvents() { mEvents.clear(); }
    void SetFrame(int64_t frame) { mFrame = frame; }

private:
    struct Voice {
        std::string clip;
        AudioChannel channel;
        bool loop;
        float volume, pitch;
        double length;  // seconds
        double played;  // seconds played before the current run
        double since;   // real time the current run began
        bool paused = false;
        bool stopped = false;
    };
    void Record(eAudioEvent kind, int voice, const Voice& v, bool oneShot = false);
    double Now() const { return mClock ? mClock() : mNow; }
    double PlayedNow(const Voice& v) const { return v.played + (v.paused || v.stopped ? 0.0 : Now() - v.since); }
    // Summed frame deltas land a hair short of a float length: within 1e-6 s counts as ended.
    bool Finished(const Voice& v) const { return v.stopped || (!v.loop && !v.paused && PlayedNow(v) >= v.length - 1e-6); }

    std::map<int, Voice> mVoices;
    std::vector<AudioEvent> mEvents;
    int mNextVoice = 1;
    double mNow = 0.0;
    std::function<double()> mClock;
    int64_t mFrame = 0;
};

} // namespace engine
