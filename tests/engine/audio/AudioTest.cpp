/*
 * Exercises the audio code from game-object sources down to sample rendering, mostly without a
 * sound device. The fixture tests drive an AudioSource, advance the engine by whole frames, and
 * then read what the recording backend logged, so timing is checked in simulated time rather than
 * by waiting. The other tests need no engine: they parse sound libraries, render samples, read and
 * write channel values as JSON, and play through the SDL mixer. Expected frame counts rest on a
 * step of 1/60 s and on the two sound lengths registered in SetUp, so changing either means
 * recomputing them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Googletest builds a new fixture for each test, so the engine exists before SetUp runs and each
// test starts with a new one.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Known sounds, whatever the shipped file holds.
        SoundDesc beep;
        beep.name = "beep";
        beep.duration = 0.25f;
        AudioSystem::I().Library().Add(beep);
        // Copying beep keeps the other settings equal, so the two sounds differ only in name and
        // length: 0.25 s against 1 s, or 15 against 60 frames at pitch 1.
        SoundDesc tune = beep;
        tune.name = "tune";
        tune.duration = 1.0f;
        AudioSystem::I().Library().Add(tune);
        // The pointer is borrowed from the audio system and never deleted here. A null one would
        // make the tests' event checks meaningless, hence the fatal assertion.
        rec = AudioSystem::I().Recorder();
        ASSERT_NE(rec, nullptr);
    }
    AudioSource* MakeSource(const std::string& clip, bool loop = false) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    Engine engine; // headless: the recording backend
    NullAudioBackend* rec = nullptr;
};

TEST_F(AudioTest, RecordsPlayAndStopWithTimesAndEndsShortSounds) {
    AudioSource* s = MakeSource("beep");
    s->volume = 0.7f;
    s->pitch = 1.25f;
    engine.RunFrames(30);
    s->Play();
    ASSERT_EQ(rec->EventsOf(eAudioEvent::Play).size(), 1u);
    const AudioEvent play = rec->EventsOf(eAudioEvent::Play)[0];
    EXPECT_EQ(play.clip, "beep");
    // 30 frames at 1/60 s each put the play request at 0.5 s.
    EXPECT_NEAR(play.time, 0.5, 1e-9);
    EXPECT_EQ(play.frame, 30);
    EXPECT_FLOAT_EQ(play.volume, 0.7f);
    EXPECT_FLOAT_EQ(play.pitch, 1.25f);
    EXPECT_FALSE(play.loop);
    EXPECT_TRUE(s->IsPlaying());
    // 11 frames are about 0.183 s, just short of the end; the twelfth reaches 0.2 s and the voice
    // ends.
    engine.RunFrames(11); // 0.25 s at pitch 1.25 lasts 0.2 s
    EXPECT_TRUE(s->IsPlaying());
    engine.RunFrames(1);
    EXPECT_FALSE(s->IsPlaying());

    s->Play();
    s->Play(); // a restart stops the running voice first
    s->Stop();
    const auto& events = rec->Events();
    // The five events are the first play, the second play, the stop caused by the restart, the
    // third play and the explicit stop. The first sound ran out by itself and left no stop event,
    // so a stop in the record means that one was requested.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2].kind, eAudioEvent::Stop);
    EXPECT_EQ(events[3].kind, eAudioEvent::Play);
    EXPECT_EQ(events[4].kind, eAudioEvent::Stop);
    EXPECT_EQ(events[4].voice, events[3].voice);
}

// A headless run of hours plays sounds without end: the record keeps the latest requests, in order.
TEST_F(AudioTest, TheRecordKeepsTheLatestRequestsOnly) {
    NullAudioBackend backend;
    SoundDesc beep;
    beep.duration = 0.25f;
    // Three times the limit plus a remainder forces the record to drop old entries repeatedly and
    // to finish at an uneven point.
    const int total = int(NullAudioBackend::kMaxEvents) * 3 + 7;
    double now = 0.0;
    backend.SetClock([&now] { return now; });
    int last = 0;
    // The clock moves 1 s per play while the sound lasts 0.25 s, so each voice is over before the
    // next begins.
    for (int i = 0; i < total; ++i, now += 1.0) last = backend.Play({.clip = "beep"}, beep);
    const auto& events = backend.Events();
    EXPECT_LE(events.size(), NullAudioBackend::kMaxEvents);
    // The lower bound lets the backend discard old entries in blocks, as long as at least half the
    // limit remains.
    EXPECT_GE(events.size(), NullAudioBackend::kMaxEvents / 2);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().voice, last);
    // Voice numbers rise by one per play, so a gap-free record of n events ending at voice v must
    // start at v - n + 1. With 10 events ending at 50, the first is 41.
    EXPECT_EQ(events.front().voice, last - int(events.size()) + 1);
}

TEST_F(AudioTest, LoopingSoundPlaysUntilStopped) {
    AudioSource* music = MakeSource("tune", true);
    music->channel = AudioChannel::Music;
    music->Play();
    // 600 frames are 10 s, ten times the length of the clip, so only looping can keep it playing.
    engine.RunFrames(600);
    EXPECT_TRUE(music->IsPlaying());
    const AudioEvent play = rec->EventsOf(eAudioEvent::Play).at(0);
    EXPECT_TRUE(play.loop);
    EXPECT_EQ(play.channel, AudioChannel::Music);
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(rec->EventsOf(eAudioEvent::Stop).size(), 1u);
}

TEST_F(AudioTest, PauseFreezesTheSoundAndResumeGoesOn) {
    AudioSource* s = MakeSource("tune");
    s->Play();
    engine.RunFrames(30);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    engine.RunFrames(120); // paused time does not count
    s->Resume();
    // 30 frames before the pause plus 29 after it make 59 of the sound's 60; two more pass the
    // end. Had the 120 paused frames counted, it would already be over.
    engine.RunFrames(29);
    EXPECT_TRUE(s->IsPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, VolumeMuteAndChannelVolumesReachThePlayingVoice) {
    AudioSource* s = MakeSource("tune", true);
    s->volume = 0.5f;
    s->Play();
    s->volume = 0.2f;
    // Each change is followed by its own tick, because volume events are expected per update; two
    // changes within one tick could not be told apart in the list below.
    engine.Tick();
    AudioSystem::I().SetChannelVolume(AudioChannel::Effects, 0.5f);
    engine.Tick();
    s->mute = true;
    engine.Tick();
    s->mute = false;
    AudioListener::SetVolume(0.5f);
    engine.Tick();
    std::vector<float> volumes;
    for (const auto& e : rec->EventsOf(eAudioEvent::Volume)) volumes.push_back(e.volume);
    // The result is the product of source, channel and listener volume: 0.2, then 0.2 * 0.5 = 0.1,
    // then 0 while muted, then 0.2 * 0.5 * 0.5 = 0.05. The starting 0.5 is missing because it
    // belongs to the play event.
    EXPECT_EQ(volumes, (std::vector<float>{0.2f, 0.1f, 0.0f, 0.05f}));
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceWithoutTouchingIt) {
    AudioSource* s = MakeSource("tune", true);
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot("beep", 0.5f);
    ASSERT_EQ(rec->EventsOf(eAudioEvent::Play).size(), 2u);
    const AudioEvent shot = rec->EventsOf(eAudioEvent::Play)[1];
    EXPECT_TRUE(shot.oneShot);
    EXPECT_FALSE(shot.loop);
    // The one-shot's scale multiplies the source volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);
    // 20 frames are about 0.33 s, longer than the 0.25 s beep.
    engine.RunFrames(20);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(rec->PlayingVoices().size(), 1u); // the one-shot has ended, the loop goes on
}

TEST_F(AudioTest, DisablingOrDestroyingStopsAndInactiveSourcesRefuseToPlay) {
    AudioSource* a = MakeSource("tune", true);
    AudioSource* b = MakeSource("tune", true);
    a->Play();
    b->Play();
    a->SetEnabled(false);
    EXPECT_FALSE(a->IsPlaying());
    engine.Destroy(b->GetGameObject());
    // The tick lets the engine carry out the destruction before the voices are counted.
    engine.Tick();
    EXPECT_TRUE(rec->PlayingVoices().empty());

    LogCapture log;
    a->Play();
    // Still the two plays from the start: the refused call reaches the log but not the backend.
    EXPECT_EQ(rec->EventsOf(eAudioEvent::Play).size(), 2u);
    EXPECT_TRUE(log.Contains("not active and enabled"));
}

TEST_F(AudioTest, UnknownClipIsReportedOnceAndPlaysTheDefaultBlip) {
    AudioSource* s = MakeSource("no_such_sound");
    LogCapture log;
    s->Play();
    s->Play();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'no_such_sound'"));
    EXPECT_TRUE(s->IsPlaying());
    // 4 frames are about 0.067 s, just past the end of the blip.
    engine.RunFrames(4); // the blip is 0.06 s
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, ListenerPauseResumesOnlyWhatItPaused) {
    AudioSource* playing = MakeSource("tune", true);
    AudioSource* pausedByOwner = MakeSource("tune", true);
    playing->Play();
    pausedByOwner->Play();
    // Paused by its own source before the listener pauses, this voice must stay paused when the
    // listener resumes.
    pausedByOwner->Pause();
    AudioListener::SetPause(true);
    EXPECT_FALSE(playing->IsPlaying());
    playing->UnPause(); // stays paused while the listener is
    EXPECT_FALSE(playing->IsPlaying());
    AudioListener::SetPause(false);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(pausedByOwner->IsPaused());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabled) {
    GameObject* go = GameObject::Create("ambience");
    // The object is inactive while the component is added and set up, so playback can't start
    // before clip and playOnAwake have their values. Activating it is then the trigger.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = "tune";
    s->playOnAwake = true;
    EXPECT_TRUE(rec->Events().empty());
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
}

TEST(SoundLibrary, ShippedSoundsLoadWithoutErrors) {
    SoundLibrary lib;
    LogCapture log;
    EXPECT_TRUE(lib.Load());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const char* name : {"menu_click", "menu_back", "music_main", "music_battle", "run", "walk", "block"})
        EXPECT_TRUE(lib.Has(name)) << name;
}

TEST(SoundLibrary, BadEntriesAreReportedAndSkipped) {
    Json j;
    ASSERT_TRUE(ParseJson(R"({"sounds":[
        {"name":"ok","waveform":"saw","frequency":300},
        {"name":"","frequency":300},
        {"name":"odd","waveform":"kazoo","duration":-1},
        {"name":"loud","volume":3,"envelope":{"sustain":"high"}},
        {"name":"ok"},
        {"name":"tune","notes":[440,"c"]}
    ]})", j));
    SoundLibrary lib;
    std::vector<std::string> errors;
    // One bad entry fails the parse as a whole, yet the good ones are still kept. Checking goes on
    // after an error, so a single entry can report several, as "odd" and "loud" do, and each
    // message carries the path to its value.
    EXPECT_FALSE(lib.Parse(j, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "$.sounds[1].name: expected a non-empty string",
                          "$.sounds[2].waveform: expected one of sine, square, triangle, saw, noise",
                          "$.sounds[2].duration: must be between 0.001 and 60",
                          "$.sounds[3].volume: must be between 0 and 1",
                          "$.sounds[3].envelope.sustain: expected a number, got a string",
                          "$.sounds[4].name: sound 'ok' is defined twice",
                          "$.sounds[5].notes[1]: expected a frequency between 20 and 20000",
                      }));
    EXPECT_EQ(lib.Names(), (std::vector<std::string>{"ok"}));
    // The first "ok" survives; the later duplicate, which names no waveform, did not replace it.
    EXPECT_EQ(lib.Find("ok").waveform, eWaveform::Saw);
}

TEST(SoundSynth, RendersTheDescribedToneRepeatably) {
    SoundDesc d;
    d.name = "hiss";
    d.waveform = eWaveform::Noise;
    d.duration = 0.5f;
    d.volume = 0.5f;
    const auto a = SoundSynth::Render(d, 8000), b = SoundSynth::Render(d, 8000);
    // Noise must come out identical on each render, so it can't draw on a changing random seed.
    EXPECT_EQ(a, b);
    // 0.5 s at 8000 samples per second gives 4000 samples; pitch 2 halves the length to 2000.
    EXPECT_EQ(a.size(), 4000u);
    EXPECT_EQ(SoundSynth::Render(d, 8000, 2.0f).size(), 2000u); // higher pitch: shorter
    float peak = 0;
    for (float v : a) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.5f);
    EXPECT_GT(peak, 0.2f);
    const auto s16 = SoundSynth::RenderS16(d, 8000, 2);
    // 4000 frames times 2 interleaved channels. Indices 100 and 101 are therefore the two channels
    // of frame 50.
    ASSERT_EQ(s16.size(), 8000u);
    EXPECT_EQ(s16[100], s16[101]); // the same signal on both channels

    // Over a 1 s sound this rises to full level by 0.1 s, falls to 0.5 by 0.2 s, holds, and fades
    // out from 0.8 s. At 0.9 s the fade is halfway, so the level is 0.5 * 0.5 = 0.25.
    const SoundEnvelope env{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(SoundSynth::EnvelopeAt(env, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(SoundSynth::EnvelopeAt(env, 0.1f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(SoundSynth::EnvelopeAt(env, 0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(SoundSynth::EnvelopeAt(env, 0.9f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(SoundSynth::EnvelopeAt(env, 1.0f, 1.0f), 0.0f);
}

TEST(SdlMixerBackend, PlaysAndStopsOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // no sound card needed; a driver chosen by the caller wins
    SdlMixerBackend mixer;
    if (!mixer.IsOpen()) GTEST_SKIP() << "no audio driver";
    SoundDesc d;
    d.name = "beep";
    d.duration = 2.0f;
    PlayRequest r;
    r.clip = "beep";
    r.loop = true;
    const int voice = mixer.Play(r, d);
    // Valid voices are positive. The assertion is fatal because the calls below need a real voice.
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Pause(voice);
    EXPECT_TRUE(mixer.IsPaused(voice));
    mixer.Resume(voice);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    r.channel = AudioChannel::Music;
    // A music voice gets a higher number than the earlier effects voice, so the two channels don't
    // hand out the same handle.
    EXPECT_GT(mixer.Play(r, d), voice);
}

} // namespace

namespace {

// Reading accepts a channel's name or its number, while writing gives the number. The numeric
// values, 0 for Effects and 1 for Music, are thus part of the saved format and must not be
// reordered.
TEST(AudioChannelJson, NamesOrIntegers) {
    AudioChannel c = AudioChannel::Effects;
    EXPECT_TRUE(FromJsonText(R"("Music")", c));
    EXPECT_EQ(c, AudioChannel::Music);
    EXPECT_TRUE(FromJsonText("0", c));
    EXPECT_EQ(c, AudioChannel::Effects);
    std::string error;
    EXPECT_FALSE(FromJsonText(R"("Bass")", c, &error));
    EXPECT_NE(error.find("unknown audio channel 'Bass'"), std::string::npos);
    EXPECT_EQ(ToJson(AudioChannel::Music).get<int>(), 1);
}

} // namespace
