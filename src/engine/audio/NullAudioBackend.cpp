/*
 * Keeps a table of voices and works out how far each has got from the clock, so no voice is
 * stepped per frame. A request looks up its voice, changes it, then logs a copy of its new state
 * through Record. Requests on unknown voices, and those that would change nothing, return before
 * logging, so the record holds only what took effect.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/SoundSynth.h"

namespace engine {

void NullAudioBackend::Record(eAudioEvent kind, int voice, const Voice& v, bool oneShot) {
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    e.clip = v.clip;
    e.channel = v.channel;
    e.loop = v.loop;
    e.oneShot = oneShot;
    e.volume = v.volume;
    e.pitch = v.pitch;
    e.time = Now();
    e.frame = mFrame;
    // Trimmed by half at a time, so recording stays cheap per request.
    if (mEvents.size() >= kMaxEvents) mEvents.erase(mEvents.begin(), mEvents.begin() + kMaxEvents / 2);
    // At 4096 stored events the oldest 2048 are dropped first, so this push leaves 2049 and
    // earlier indexes into the record shift.
    mEvents.push_back(std::move(e));
}

int NullAudioBackend::Play(const PlayRequest& request, const SoundDesc& sound) {
    const int id = mNextVoice++;
    // The length is fixed here from the pitch: a 0.5 s sound at pitch 2 ends after 0.25 s.
    Voice v{request.clip, request.channel, request.loop, request.volume, request.pitch,
            double(SoundSynth::Duration(sound, request.pitch)), 0.0, Now()};
    mVoices[id] = v;
    Record(eAudioEvent::Play, id, v, request.oneShot);
    // Finished voices are forgotten so a long run does not grow the table.
    for (auto it = mVoices.begin(); it != mVoices.end();) {
        const Voice& o = it->second;
        // Paused and looping voices do not count as finished, so they stay until stopped. The new
        // id is spared even when its sound has no length.
        if (it->first != id && Finished(o)) it = mVoices.erase(it);
        else ++it;
    }
    return id;
}

void NullAudioBackend::Stop(int voice) {
    auto it = mVoices.find(voice);
    if (it == mVoices.end() || Finished(it->second)) return;
    Voice& v = it->second;
    // Must come before the stopped flag, since PlayedNow then leaves out the current run. With 0.2
    // s played, since 5.0 and now 5.3, this stores 0.5.
    v.played = PlayedNow(v);
    v.stopped = true;
    Record(eAudioEvent::Stop, voice, v);
}

void NullAudioBackend::Pause(int voice) {
    auto it = mVoices.find(voice);
    if (it == mVoices.end() || Finished(it->second) || it->second.paused) return;
    Voice& v = it->second;
    v.played = PlayedNow(v);
    v.paused = true;
    Record(eAudioEvent::Pause, voice, v);
}

void NullAudioBackend::Resume(int voice) {
    auto it = mVoices.find(voice);
    if (it == mVoices.end() || it->second.stopped || !it->second.paused) return;
    Voice& v = it->second;
    v.paused = false;
    // A new run starts now, so the paused time is not counted as played.
    v.since = Now();
    Record(eAudioEvent::Resume, voice, v);
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    auto it = mVoices.find(voice);
    // An unchanged volume is not logged, so repeating it every frame adds no events.
    if (it == mVoices.end() || Finished(it->second) || it->second.volume == volume) return;
    it->second.volume = volume;
    Record(eAudioEvent::Volume, voice, it->second);
}

bool NullAudioBackend::IsPlaying(int voice) const {
    auto it = mVoices.find(voice);
    if (it == mVoices.end()) return false;
    const Voice& v = it->second;
    return !v.paused && !Finished(v);
}

bool NullAudioBackend::IsPaused(int voice) const {
    auto it = mVoices.find(voice);
    return it != mVoices.end() && !it->second.stopped && it->second.paused;
}

std::vector<AudioEvent> NullAudioBackend::EventsOf(eAudioEvent kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : mEvents)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<int> NullAudioBackend::PlayingVoices() const {
    std::vector<int> out;
    for (const auto& [id, v] : mVoices)
        if (IsPlaying(id)) out.push_back(id);
    return out;
}

} // namespace engine
