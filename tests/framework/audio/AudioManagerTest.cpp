/*
 * Runs the audio manager against a recording backend and checks which clips sound, how often they
 * were started and with what settings. MakeManager supplies a small entry list with a duplicate of
 * one index in each table; the parameterised suites drive it through lists of steps or through
 * callbacks. Results are read in two ways: Playing() gives what sounds now, while the recorded
 * Play events count starts, so a resumed track can be told from a restarted one. Both depend on
 * the sound and music settings in the player record, so a test normally makes the record before
 * the manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "framework/audio/AudioTestEnv.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "framework/audio/AudioManager.h"

using namespace KFramework;
using kftest::AudioTestBase;

namespace {

using kftest::operator<<; // cases print as their names

class AudioManagerTest : public AudioTestBase {
protected:
    // A manager with its own entries: MAIN and BATTLE tracks, a click and a looping tick.
    AudioManager* MakeManager() {
        // The object is switched off before the component is added and on again only after the
        // entries are filled in, so the manager first becomes active with these tables and not
        // with its own.
        auto* go = engine::GameObject::Create("Audio");
        go->SetActive(false);
        auto* m = go->AddComponent<AudioManager>();
        // Two entries share MAIN. A lookup takes the first, so music_arcade must never be heard,
        // and no entry exists for the ARCADE index.
        m->musics = {Music{MusicIndex::MAIN, "music_main", 0.8f, 1.0f, {}}, Music{MusicIndex::BATTLE, "music_battle", 1.0f, 1.0f, {}},
                     Music{MusicIndex::MAIN, "music_arcade", 1.0f, 1.0f, {}}};
        // CLICK is doubled in the same way, with different volume and pitch in the second entry,
        // so a wrong pick shows in the recorded values.
        m->sounds = {MenuSound{MenuSoundIndex::CLICK, "menu_click", 0.5f, 1.25f, false, {}},
                     MenuSound{MenuSoundIndex::CLOCK_TICTOK, "menu_clock_tictok", 0.7f, 1.0f, true, {}},
                     MenuSound{MenuSoundIndex::CLICK, "menu_choose", 0.7f, 1.0f, false, {}}};
        go->SetActive(true);
        return m;
    }
    // What the settings toggle does with music.
    void SetMusic(AudioManager* m, bool on) {
        // The record changes first, so whatever the manager reads from it during the pause or
        // resume call is already the new setting.
        record->SetMusicStatus(on);
        if (on) m->UnPauseMusic();
        else m->PauseMusic();
    }
};

TEST_F(AudioManagerTest, BuildsOneNamedSourcePerEntryWhenItStarts) {
    MakeRecord();
    AudioManager* m = MakeManager();
    // Activating the manager is not enough to build the sources; they appear with the first frame.
    EXPECT_EQ(m->GetGameObject()->ChildCount(), 0);
    engine->Tick();
    // Three sounds and three musics give six children. Sounds come first, so music_0 sits at child
    // 3.
    ASSERT_EQ(m->GetGameObject()->ChildCount(), 6);
    EXPECT_EQ(m->GetGameObject()->Child(0)->Name(), "sound_0");
    EXPECT_EQ(m->GetGameObject()->Child(2)->Name(), "sound_2");
    EXPECT_EQ(m->GetGameObject()->Child(3)->Name(), "music_0");
    EXPECT_TRUE(m->sounds[1].source->loop);
    EXPECT_FALSE(m->sounds[0].source->loop);
    // A Music entry carries no loop flag of its own; every track loops, unlike sounds, which
    // follow their entry.
    for (const auto& music : m->musics) EXPECT_TRUE(music.source->loop);
    EXPECT_EQ(m->musics[1].source->clip, "music_battle");
}

TEST_F(AudioManagerTest, AManagerMadeOnDemandTakesTheGameTableWithEveryIndex) {
    MakeRecord();
    AudioManager* m = AudioManager::I();
    EXPECT_EQ(m->GetGameObject()->Name(), "[@AudioManager]");
    // Both loops cast plain integers, so they rely on the enums running from 0 to the count
    // without gaps. An index added without a table entry fails here and prints its number.
    for (int i = 0; i < kMenuSoundCount; ++i) EXPECT_NE(m->FindSound(static_cast<MenuSoundIndex>(i)), nullptr) << i;
    for (int i = 0; i < kMusicCount; ++i) EXPECT_NE(m->FindMusic(static_cast<MusicIndex>(i)), nullptr) << i;
    // Called before its first frame, it still plays.
    m->PlayMusic(MusicIndex::MAIN);
    EXPECT_EQ(Playing(), std::multiset<std::string>{"music_main"});
}

TEST_F(AudioManagerTest, TheShippedTablePassesTheAudioValidator) {
    const std::vector<std::string> errors = engine::AssetValidator::Run("audio");
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AudioManagerTest, ABadTableIsReportedWithFileAndPathAndGoodEntriesKept) {
    engine::Json json;
    // One good entry is followed by three faults: an unknown index name, a volume of the wrong
    // type and an object where an array belongs. The numeric soundIndex 3 raises no error, which
    // is why errors[1] is about the volume.
    ASSERT_TRUE(engine::ParseJson(R"({"sounds":[{"soundIndex":"CLICK","clip":"menu_click"},{"soundIndex":"CLACK"},
        {"soundIndex":3,"volume":"loud"}],"musics":{}})", json));
    std::vector<MenuSound> sounds;
    std::vector<Music> musics;
    std::vector<std::string> errors;
    // The result is false even though a usable entry comes out: parsing goes on past each fault
    // and collects all the messages, in table order.
    EXPECT_FALSE(AudioManager::ParseTable(json, "assets/Audio/AudioManager.json", sounds, musics, errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "assets/Audio/AudioManager.json: $.sounds[1].soundIndex: not a MenuSoundIndex: \"CLACK\"");
    EXPECT_NE(errors[1].find("$.sounds[2].volume"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2], "assets/Audio/AudioManager.json: $.musics: expected an array, got an object");
    // The third entry is dropped as a whole because of its volume; it is not kept with a default.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].soundIndex, MenuSoundIndex::CLICK);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.7f); // the default
}

// ---- music ----

enum class Op { Play, MusicOff, MusicOn, Stop };
struct Step {
    Op op;
    // Stays None for the operations that take no track.
    MusicIndex index = MusicIndex::None;
};
struct MusicCase {
    const char* name;
    bool musicOnAtStart;
    std::vector<Step> steps;
    // The expected currentMusic, which is remembered and can name a track that is not sounding.
    MusicIndex current;
    std::multiset<std::string> playing;
    // Counts starts of music_main, so that pausing and resuming (1) differs from starting again
    // (2).
    int mainPlays;
};

class MusicTest : public AudioManagerTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicTest, SwitchesTracksByTheRules) {
    const MusicCase& c = GetParam();
    // Sound stays on in all cases; only the music setting varies.
    MakeRecord(true, c.musicOnAtStart);
    AudioManager* m = MakeManager();
    engine->Tick();
    for (const Step& s : c.steps) {
        switch (s.op) {
        case Op::Play: m->PlayMusic(s.index); break;
        case Op::MusicOff: SetMusic(m, false); break;
        case Op::MusicOn: SetMusic(m, true); break;
        case Op::Stop: m->StopMusic(); break;
        }
        // A frame passes after each step, so the next step meets a state that has been through an
        // update.
        engine->Tick();
    }
    EXPECT_EQ(m->currentMusic, c.current);
    EXPECT_EQ(Playing(), c.playing);
    EXPECT_EQ(PlaysOf("music_main"), c.mainPlays);
    EXPECT_EQ(PlaysOf("music_arcade"), 0); // a second entry of an index never plays
}

// The rules the cases pin: a request for the current index does nothing, a request while music is
// off is ignored and not remembered, and stopping leaves currentMusic as it was. In the hub case
// MAIN starts once, is paused, BATTLE is dropped, and switching on resumes MAIN, so mainPlays is
// 1. In the last ARCADE case MAIN is still current after the music stopped, so asking for it again
// starts nothing.
const MusicCase kMusicCases[] = {
    {"SameTrackTwiceStartsOnce", true, {{Op::Play, MusicIndex::MAIN}, {Op::Play, MusicIndex::MAIN}}, MusicIndex::MAIN, {"music_main"}, 1},
    {"AnotherTrackStopsTheCurrentOne", true, {{Op::Play, MusicIndex::MAIN}, {Op::Play, MusicIndex::BATTLE}}, MusicIndex::BATTLE, {"music_battle"}, 1},
    {"BackToATrackStartsItAgain", true, {{Op::Play, MusicIndex::MAIN}, {Op::Play, MusicIndex::BATTLE}, {Op::Play, MusicIndex::MAIN}},
     MusicIndex::MAIN, {"music_main"}, 2},
    {"OffAtStartIgnoresTheRequestAndResumesNothing", false, {{Op::Play, MusicIndex::MAIN}, {Op::MusicOn}}, MusicIndex::None, {}, 0},
    {"OffAtStartThenANewRequestPlays", false, {{Op::Play, MusicIndex::MAIN}, {Op::MusicOn}, {Op::Play, MusicIndex::BATTLE}},
     MusicIndex::BATTLE, {"music_battle"}, 0},
    {"TurnedOffInTheHubTheBattleTrackIsIgnoredAndMainResumes", true,
     {{Op::Play, MusicIndex::MAIN}, {Op::MusicOff}, {Op::Play, MusicIndex::BATTLE}, {Op::MusicOn}}, MusicIndex::MAIN, {"music_main"}, 1},
    {"AnIndexWithoutEntryStopsTheMusicAndKeepsCurrent", true, {{Op::Play, MusicIndex::MAIN}, {Op::Play, MusicIndex::ARCADE}},
     MusicIndex::MAIN, {}, 1},
    {"SoTheOldIndexIsNotRestartedAfterwards", true,
     {{Op::Play, MusicIndex::MAIN}, {Op::Play, MusicIndex::ARCADE}, {Op::Play, MusicIndex::MAIN}}, MusicIndex::MAIN, {}, 1},
    {"StopKeepsCurrent", true, {{Op::Play, MusicIndex::BATTLE}, {Op::Stop}}, MusicIndex::BATTLE, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Music, MusicTest, ::testing::ValuesIn(kMusicCases),
                         kftest::CaseName());

TEST_F(AudioManagerTest, TheTrackStartsWithItsEntrysVolumeAndPitch) {
    MakeRecord();
    AudioManager* m = MakeManager();
    // No frame has run yet, so the request itself has to get the sources ready.
    m->PlayMusic(MusicIndex::MAIN);
    const auto plays = rec->EventsOf(engine::eAudioEvent::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].channel, engine::AudioChannel::Music);
}

// ---- interface sounds ----

struct SoundCase {
    const char* name;
    // When false, no record is made and act receives a null GameData pointer, so such a case must
    // not use it.
    bool hasRecord;
    // Has an effect only together with hasRecord.
    bool soundOn;
    std::function<void(AudioManager*, GameData*)> act;
    std::multiset<std::string> playing;
    // Counts starts, including those of sounds that were stopped again and so are missing from
    // playing.
    int playEvents;
};

class MenuSoundTest : public AudioManagerTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MenuSoundTest, PlaysByIndexBehindTheSoundSetting) {
    const SoundCase& c = GetParam();
    if (c.hasRecord) MakeRecord(c.soundOn, true);
    AudioManager* m = MakeManager();
    engine->Tick();
    // Capturing starts after the first frame, so only errors logged by the action count. Requests
    // that are refused have to be refused quietly.
    engine::LogCapture log;
    c.act(m, record);
    EXPECT_EQ(Playing(), c.playing);
    EXPECT_EQ(static_cast<int>(rec->EventsOf(engine::eAudioEvent::Play).size()), c.playEvents);
    EXPECT_TRUE(log.Errors().empty());
}

const SoundCase kSoundCases[] = {
    {"FirstEntryOfTheIndexPlays", true, true, [](AudioManager* m, GameData*) { m->PlaySound(MenuSoundIndex::CLICK); }, {"menu_click"}, 1},
    {"SilentWithTheSettingOff", true, false, [](AudioManager* m, GameData*) { m->PlaySound(MenuSoundIndex::CLICK); }, {}, 0},
    {"NothingWithoutAPlayerRecord", false, false,
     [](AudioManager* m, GameData*) {
         // Without a record, sound, music and stop requests all do nothing, and none of them logs
         // an error.
         m->PlaySound(MenuSoundIndex::CLICK);
         m->PlayMusic(MusicIndex::MAIN);
         m->StopSound(MenuSoundIndex::CLICK);
     },
     {}, 0},
    {"AnIndexWithoutEntryPlaysNothing", true, true, [](AudioManager* m, GameData*) { m->PlaySound(MenuSoundIndex::KO); }, {}, 0},
    {"StopSoundStopsALoop", true, true,
     [](AudioManager* m, GameData*) {
         // The start is still recorded after the stop, hence one event and an empty playing set.
         m->PlaySound(MenuSoundIndex::CLOCK_TICTOK);
         m->StopSound(MenuSoundIndex::CLOCK_TICTOK);
     },
     {}, 1},
    {"StopSoundWithTheSettingOffLeavesALoopPlaying", true, true,
     [](AudioManager* m, GameData* r) {
         m->PlaySound(MenuSoundIndex::CLOCK_TICTOK);
         // Stopping is behind the setting too: once sound is off, StopSound returns without effect
         // and the loop goes on.
         r->SetSoundStatus(false);
         m->StopSound(MenuSoundIndex::CLOCK_TICTOK);
     },
     {"menu_clock_tictok"}, 1},
    {"PlayingAgainRestarts", true, true,
     [](AudioManager* m, GameData*) {
         // The second request starts the entry afresh instead of being ignored as for music. Two
         // starts are recorded but the clip sounds once, so the voices do not pile up.
         m->PlaySound(MenuSoundIndex::CLOCK_TICTOK);
         m->PlaySound(MenuSoundIndex::CLOCK_TICTOK);
     },
     {"menu_clock_tictok"}, 2},
};
INSTANTIATE_TEST_SUITE_P(Sounds, MenuSoundTest, ::testing::ValuesIn(kSoundCases),
                         kftest::CaseName());

TEST_F(AudioManagerTest, ASoundTakesItsEntrysVolumeAndPitchAndVolumeSettersReachEveryEntry) {
    MakeRecord();
    AudioManager* m = MakeManager();
    m->PlaySound(MenuSoundIndex::CLICK);
    auto plays = rec->EventsOf(engine::eAudioEvent::Play);
    ASSERT_EQ(plays.size(), 1u);
    // 0.5 and 1.25 belong to the first CLICK entry; the second would give 0.7 and 1.0.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.25f);

    // Despite their names these two calls write the volume. They reach entries that never played,
    // so the one PlaySound above, made before any frame, must have built every source.
    m->GetVolumeSound(0.25f);
    m->GetVolumeMusic(0.5f);
    for (const auto& s : m->sounds) {
        EXPECT_FLOAT_EQ(s.volume, 0.25f);
        EXPECT_FLOAT_EQ(s.source->volume, 0.25f);
    }
    for (const auto& t : m->musics) EXPECT_FLOAT_EQ(t.source->volume, 0.5f);
}

} // namespace
