/*
 * Checks the component that gives a game object its own set of named sounds. InitAudio turns a
 * bank of sound data into one child with an audio source per entry, and the other calls find a
 * sound by its name and act on its source. The tests read the result from the sources and from the
 * recorded audio events. Playing and resuming also depend on the player's sound setting, which is
 * kept in the record that the fixture creates first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/audio/AudioTestEnv.h"
#include "framework/audio/AudioHandle.h"

using namespace KFramework;
using kftest::AudioTestBase;

namespace {

class AudioHandleTest : public AudioTestBase {
protected:
    void SetUp() override {
        AudioTestBase::SetUp();
        MakeRecord();
        fighter = engine::GameObject::Create("Player");
        handle = fighter->AddComponent<AudioHandle>();
    }
    // The values are name, clip, volume, pitch and loop. Two entries share the name "punch" but
    // use different clips, so the clip that plays tells which entry was taken.
    static std::vector<SoundData> Bank() {
        return {SoundData{"walk", "walk", 0.5f, 1.0f, true}, SoundData{"punch", "punch", 0.7f, 1.1f, false},
                SoundData{"punch", "kick", 0.7f, 1.0f, false}, SoundData{"charge", "charge", 0.9f, 1.0f, true}};
    }
    engine::GameObject* fighter = nullptr;
    AudioHandle* handle = nullptr;
};

TEST_F(AudioHandleTest, InitAudioNamesAChildPerSoundAndSetsItUp) {
    handle->InitAudio(Bank());
    ASSERT_EQ(handle->sounds.size(), 4u);
    ASSERT_EQ(fighter->ChildCount(), 4);
    // A child's name is made of the owner's name, the sound's name and its index in the bank. The
    // index starts again with each bank, so the fifth child below ends in 0.
    EXPECT_EQ(fighter->Child(0)->Name(), "Player_walk_sound_0");
    EXPECT_EQ(fighter->Child(3)->Name(), "Player_charge_sound_3");
    EXPECT_EQ(handle->sounds[0].source->clip, "walk");
    EXPECT_TRUE(handle->sounds[0].source->loop);
    EXPECT_FLOAT_EQ(handle->sounds[0].source->volume, 0.5f);

    // A new bank replaces the list; the earlier children stay.
    handle->InitAudio({SoundData{"hit", "hit", 0.7f, 1.0f, false}});
    EXPECT_EQ(handle->sounds.size(), 1u);
    EXPECT_EQ(fighter->ChildCount(), 5);
    EXPECT_EQ(fighter->Child(4)->Name(), "Player_hit_sound_0");
}

TEST_F(AudioHandleTest, OnlyTheFirstSoundOfANameIsPlayedOrStopped) {
    handle->InitAudio(Bank());
    handle->PlaySound("punch");
    EXPECT_EQ(Playing(), std::multiset<std::string>{"punch"});
    EXPECT_EQ(PlaysOf("kick"), 0);
    const auto plays = rec->EventsOf(engine::eAudioEvent::Play);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.1f);
    // Started on the source itself, because PlaySound("punch") cannot reach the second entry.
    // StopSound then leaves it running, as it too stops at the first match.
    handle->sounds[2].source->Play(); // the second "punch", started by hand
    handle->StopSound("punch");
    EXPECT_EQ(Playing(), std::multiset<std::string>{"kick"});
    handle->PlaySound("nothing"); // no entry: nothing, no report
    // The two plays are the first "punch" and the one started by hand.
    EXPECT_EQ(rec->EventsOf(engine::eAudioEvent::Play).size(), 2u);
}

TEST_F(AudioHandleTest, PlayAndResumeAreSilentWithTheSoundSettingOff) {
    handle->InitAudio(Bank());
    handle->PlaySound("walk");
    handle->PauseSound();
    EXPECT_TRUE(Playing().empty());
    record->SetSoundStatus(false);
    // Resuming with the setting off does not use up the pause: "walk" is still paused and comes
    // back once the setting is on. "charge" was refused and not put off, so it stays silent.
    handle->ResumeSound();
    EXPECT_TRUE(Playing().empty());
    handle->PlaySound("charge");
    EXPECT_EQ(PlaysOf("charge"), 0);
    record->SetSoundStatus(true);
    handle->ResumeSound();
    EXPECT_EQ(Playing(), std::multiset<std::string>{"walk"});
}

TEST_F(AudioHandleTest, StopSmoothFadesOutThenStopsAndPlayingAgainRestartsAtFullVolume) {
    handle->InitAudio(Bank());
    Sound& charge = handle->sounds[3];
    handle->PlaySound("charge");
    engine->Tick();
    handle->StopSoundSmooth("charge");
    engine->RunFrames(12); // 0.2 s of the 0.4 s fade
    // Half of the fade is over, so half of the volume 0.9 is left. The 13 frames that follow pass
    // the end at frame 24.
    EXPECT_NEAR(charge.source->volume, 0.45f, 0.02f);
    EXPECT_TRUE(charge.source->IsPlaying());
    engine->RunFrames(13);
    EXPECT_FALSE(charge.source->IsPlaying());
    // The fade leaves the source at volume 0, so PlaySound has to set the volume again or the next
    // play would be silent.
    EXPECT_FLOAT_EQ(charge.source->volume, 0.0f);

    handle->PlaySound("charge");
    engine->RunFrames(6);
    handle->StopSoundSmooth("charge");
    engine->RunFrames(6);
    // Playing must cancel the running fade. 0.3 s of it are left, so within the 30 frames below it
    // would otherwise silence and stop the new play.
    handle->PlaySound("charge"); // during the fade
    engine->RunFrames(30);
    EXPECT_TRUE(charge.source->IsPlaying());
    EXPECT_FLOAT_EQ(charge.source->volume, 0.9f);
}

TEST_F(AudioHandleTest, LoadAudioGivesEachSoundItsNewDataAndIgnoresExtras) {
    handle->InitAudio(Bank());
    // Five entries for four sounds: data is matched by position, not by name, and the fifth is
    // dropped without a new source.
    std::vector<SoundData> next(5, SoundData{"x", "hit_heavy", 0.3f, 1.0f, true});
    handle->LoadAudio(next);
    EXPECT_EQ(handle->sounds[1].source->clip, "hit_heavy");
    EXPECT_TRUE(handle->sounds[1].source->loop);
    EXPECT_FLOAT_EQ(handle->sounds[1].source->volume, 0.3f);
    EXPECT_EQ(handle->sounds.size(), 4u);
}

} // namespace
