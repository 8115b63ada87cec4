/*
 * Opens the settings popup on a test engine and checks that its switches, difficulty buttons and
 * ways of closing act on the player record, the sound output and the screen. Data, sounds and
 * events are checked right after a press, while the look of a switch and the end of a close need
 * RunSeconds() first. The tests share the fixture's record, the audio recorder and the static
 * opponent table, so each clears or sets what it is about to measure. Restart() rebuilds the
 * engine over the same data folder to show what a save really keeps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigUpLevelNpc.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTestEnv.h"
#include "screens/settings/DifficultyButton.h"
#include "screens/settings/GroupSettingInfo.h"
#include "screens/settings/SettingPopup.h"
#include "support/CaseNames.h"

using namespace KFramework;
using engine::Ref;

namespace {

using kftest::operator<<; // cases print as their names

// Adds to the menu fixture an Open() that waits for the transition, readers for sounds, switches
// and outlines, and a simulated restart.
class SettingPopupTest : public kftest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The base set-up has to run first, as it provides the platform whose path is used here.
        // An existing folder is no error.
        std::filesystem::create_directories(platform->dataPath);
        // The table is static and would outlive a test, so it is cleared on both sides: only a
        // test that fills it sees one.
        ConfigDataManager::configUpLevelNpc.reset();
    }
    void TearDown() override {
        ConfigDataManager::configUpLevelNpc.reset();
        MenuTest::TearDown();
    }

    // Returns null, without running any time, when the push gives no SettingPopup. Leaving out the
    // parameters opens it with no callback.
    SettingPopup* Open(const OptionalInitParams& params = std::nullopt) {
        auto* popup = dynamic_cast<SettingPopup*>(CanvasManager::Push(SettingPopup::Identifier, params));
        if (popup) RunSeconds(0.3); // the opening transition
        return popup;
    }
    // The clips played since the last call.
    std::vector<std::string> TakeSounds() {
        auto* rec = engine::AudioSystem::I().Recorder();
        std::vector<std::string> out;
        // rfind with position 0 is a prefix test: only clips starting with "menu_" are returned,
        // so music does not disturb the comparisons.
        for (const auto& e : rec->EventsOf(engine::eAudioEvent::Play))
            if (e.clip.rfind("menu_", 0) == 0) out.push_back(e.clip);
        // This drops recorded events of every kind, pauses and resumes included, not only the
        // clips returned.
        rec->ClearEvents();
        return out;
    }
    // The two backgrounds fade against each other, so halfway, or with both fully visible, neither
    // ShowsOn nor ShowsOff holds. A false ShowsOn therefore does not mean that the switch is off.
    static bool ShowsOn(const Ref<ButtonChangeSprite>& sw) {
        return sw->canvasBgSlideOn->alpha > 0.99f && sw->canvasBgSlideOff->alpha < 0.01f;
    }
    static bool ShowsOff(const Ref<ButtonChangeSprite>& sw) {
        return sw->canvasBgSlideOn->alpha < 0.01f && sw->canvasBgSlideOff->alpha > 0.99f;
    }
    // Lists the outlines in button order, easy to hard, so {false, false, true} means that only
    // hard is marked.
    static std::vector<bool> Outlines(const SettingPopup& p) {
        std::vector<bool> out;
        for (const auto& b : p.difficultyButtons) out.push_back(b->outline->ActiveSelf());
        return out;
    }

    // A new run over the same data folder: fresh engine and singletons, the record loaded from the save.
    void Restart() {
        // The old engine goes before the singletons are reset. Popups and records fetched earlier
        // die with it and must be fetched again.
        engine.reset();
        ProcessState::ResetForTests();
        FlashScreenPopup::isLoading = false; // as in the set-up: no launch screen in these tests
        engine = std::make_unique<engine::Engine>();
        // The same platform object is handed on, which keeps the data folder and so the save file
        // of the run before.
        engine->SetService<KFramework::FrameworkPlatform>(platform);
        engine::PlatformServices::InstallTestDoubles(*engine, folder.Path() + "/platform");
        record = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        // Registered before Load(), so the loaded save has a record to go into.
        record->RegisterSaveData();
        SaveGameManager::I().Load(true, false, true);
        CanvasManager::I();
        // Set again after the reset; without the prefix, Push() would not look where the templates
        // lie.
        CanvasManager::DefaultDataPath = "UI/";
    }
};

TEST_F(SettingPopupTest, TheShippedTemplateBuildsCleanlyWithEveryPartWired) {
    auto templ = engine::Template::Load("UI/" + SettingPopup::Identifier);
    ASSERT_NE(templ, nullptr);
    const auto errors = templ->Check();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front().Text();
    SettingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->UILayer(), eUILayer::Popup);
    ASSERT_TRUE(popup->groupSettingInfo);
    EXPECT_TRUE(popup->groupSettingInfo->buttonMusic && popup->groupSettingInfo->buttonSound &&
                popup->groupSettingInfo->buttonVibration);
    ASSERT_EQ(popup->difficultyButtons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(popup->difficultyButtons[i]);
        // The position in the list must equal the enum value, since the other tests pick a
        // difficulty by index.
        EXPECT_EQ(popup->difficultyButtons[i]->difficult, static_cast<GameDifficult>(i));
        EXPECT_TRUE(popup->difficultyButtons[i]->outline);
    }
    // A new record has everything on.
    EXPECT_TRUE(ShowsOn(popup->groupSettingInfo->buttonMusic));
    EXPECT_TRUE(ShowsOn(popup->groupSettingInfo->buttonSound));
    EXPECT_TRUE(ShowsOn(popup->groupSettingInfo->buttonVibration));
}

// Describes one switch through member pointers, so a single test body can serve all three.
struct ToggleCase {
    const char* name;
    Ref<ButtonChangeSprite> GroupSettingInfo::*button;
    bool (GameData::*setting)() const;
    // Clicks heard when switching off, then on again.
    std::vector<std::string> offSounds, onSounds;
};

class ToggleTest : public SettingPopupTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, EachPressFlipsTheSavedSettingAtOnceAndTurnsTheSwitch) {
    const ToggleCase& c = GetParam();
    SettingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The group is dereferenced first, then the member pointer picks the case's switch from it.
    const Ref<ButtonChangeSprite>& sw = (*popup->groupSettingInfo).*c.button;
    std::vector<bool> musicEvents, soundEvents;
    GameData::EventCheckMusic.Add([&](bool v) { musicEvents.push_back(v); });
    GameData::EventCheckSound.Add([&](bool v) { soundEvents.push_back(v); });
    // Throws away what was heard while opening, so the next call returns only the click's sounds.
    TakeSounds();

    // Cleared first, so a true flag afterwards can only come from the click.
    record->SetDataChanged(false);
    sw->Click();
    // No time has run since the click: value, changed flag and sound must all be there at once,
    // before the switch has turned.
    EXPECT_FALSE((record->*c.setting)());
    EXPECT_TRUE(record->DataChanged());
    EXPECT_EQ(TakeSounds(), c.offSounds);
    RunSeconds(0.3); // the switch's own animation
    EXPECT_TRUE(ShowsOff(sw));

    sw->Click();
    EXPECT_TRUE((record->*c.setting)());
    EXPECT_EQ(TakeSounds(), c.onSounds);
    RunSeconds(0.3);
    EXPECT_TRUE(ShowsOn(sw));

    const std::string n = c.name;
    // The off and on clicks give {false, true} for the matching event alone. Vibration must raise
    // neither of them.
    EXPECT_EQ(musicEvents, n == "Music" ? std::vector<bool>({false, true}) : std::vector<bool>{});
    EXPECT_EQ(soundEvents, n == "Sound" ? std::vector<bool>({false, true}) : std::vector<bool>{});
}

const std::vector<std::string> kNoSound;
const std::vector<std::string> kClick{"menu_click"};
// The music switch is expected to make no click in either direction, while vibration clicks both
// times.
INSTANTIATE_TEST_SUITE_P(
    Switches, ToggleTest,
    ::testing::Values(ToggleCase{"Music", &GroupSettingInfo::buttonMusic, &GameData::MusicStatus, kNoSound, kNoSound},
                      // The click is silent while sound is off, so only switching it back on is heard.
                      ToggleCase{"Sound", &GroupSettingInfo::buttonSound, &GameData::SoundStatus, kNoSound, kClick},
                      ToggleCase{"Vibration", &GroupSettingInfo::buttonVibration, &GameData::VibrationStatus, kClick,
                                 kClick}),
    kftest::CaseName());

TEST_F(SettingPopupTest, MusicOffPausesTheTrackAndOnResumesTheSameOne) {
    AudioManager::I()->PlayMusic(MusicIndex::MAIN);
    SettingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* rec = engine::AudioSystem::I().Recorder();
    const auto started = rec->EventsOf(engine::eAudioEvent::Play);
    ASSERT_FALSE(started.empty());
    // The track was started before the popup opened, so the first Play event is its own; its voice
    // number identifies it from here on.
    const int voice = started.front().voice;
    // With the first start removed, any Play found at the end would mean that the track was
    // restarted.
    rec->ClearEvents();

    popup->groupSettingInfo->buttonMusic->Click();
    const auto paused = rec->EventsOf(engine::eAudioEvent::Pause);
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].voice, voice);
    popup->groupSettingInfo->buttonMusic->Click();
    const auto resumed = rec->EventsOf(engine::eAudioEvent::Resume);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0].voice, voice);
    EXPECT_TRUE(rec->EventsOf(engine::eAudioEvent::Play).empty()); // resumed, not restarted
    EXPECT_TRUE(rec->EventsOf(engine::eAudioEvent::Stop).empty());
}

TEST_F(SettingPopupTest, TheSettingsAndDifficultySurviveARestart) {
    // The record must be known to the save manager before Save() can write it.
    record->RegisterSaveData();
    SettingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->groupSettingInfo->buttonMusic->Click();
    popup->groupSettingInfo->buttonVibration->Click();
    popup->difficultyButtons[2]->OnClick();
    // Asserted, because the checks after the restart would mean nothing without a written save.
    ASSERT_TRUE(SaveGameManager::I().Save(true, false, false));

    Restart();
    EXPECT_FALSE(record->MusicStatus());
    // Sound was never touched, so it shows that the restart brings back each setting and not one
    // value for all.
    EXPECT_TRUE(record->SoundStatus());
    EXPECT_FALSE(record->VibrationStatus());
    EXPECT_EQ(record->GetDifficulty(record->CurrentGameMode()), GameDifficult::HARD);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ShowsOff(popup->groupSettingInfo->buttonMusic));
    EXPECT_TRUE(ShowsOn(popup->groupSettingInfo->buttonSound));
    EXPECT_TRUE(ShowsOff(popup->groupSettingInfo->buttonVibration));
    EXPECT_EQ(Outlines(*popup), std::vector<bool>({false, false, true}));
}

TEST_F(SettingPopupTest, TheBackKeyClosesLikeTheCloseButtonAndTheCallbackRunsAfterTheClose) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        int called = 0;
        // Starts as true, so a callback that never ran would fail the check below instead of
        // passing unnoticed.
        bool shownAtCallback = true;
        SettingPopup* popup = Open(InitParams{UIAction([&] {
            ++called;
            shownAtCallback = CanvasManager::IsSpecificUIShown(SettingPopup::Identifier) != nullptr;
        })});
        ASSERT_NE(popup, nullptr);
        TakeSounds();
        if (byKey) PressKey(engine::ui::Key::Escape);
        else popup->buttonClose->Press();
        // Exactly one sound is expected, so a normal click on top of the back sound would fail.
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{"menu_back"});
        EXPECT_TRUE(BlockUI::IsShown()); // the closing transition is running
        // The callback has to wait for the closing transition; half a second later it has run
        // once, with the popup already gone.
        EXPECT_EQ(called, 0);
        RunSeconds(0.5);
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(shownAtCallback);
        EXPECT_EQ(CanvasManager::IsSpecificUIShown(SettingPopup::Identifier), nullptr);
    }
}

TEST_F(SettingPopupTest, ReopeningWithoutParametersForgetsTheLastCallback) {
    int called = 0;
    SettingPopup* popup = Open(InitParams{UIAction([&] { ++called; })});
    ASSERT_NE(popup, nullptr);
    popup->OnClose();
    RunSeconds(0.5);
    ASSERT_EQ(called, 1);
    SettingPopup* again = Open();
    // Being the same object, it would still hold the first callback if opening without parameters
    // did not clear it.
    ASSERT_EQ(again, popup); // the cached instance
    again->OnClose();
    again->OnClose(); // a second close while closing
    RunSeconds(0.5);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(SettingPopup::Identifier), nullptr);
}

TEST_F(SettingPopupTest, OnlyTheCurrentModesDifficultyIsOutlined) {
    struct Case {
        GameMode mode;
        GameDifficult saved;
        std::vector<bool> outlines;
    };
    const Case cases[] = {{GameMode::VERSUS, GameDifficult::HARD, {false, false, true}},
                          {GameMode::STORY, GameDifficult::EASY, {true, false, false}},
                          {GameMode::TRAINING, GameDifficult::MEDIUM, {false, true, false}}};
    for (const Case& c : cases) {
        // Mode and difficulty are set before opening, as the outlines are read afterwards without
        // a further press. Values from earlier turns stay in the record: versus is still hard
        // while story must show easy.
        record->SetCurrentGameMode(c.mode);
        record->SetDifficulty(c.mode, c.saved);
        SettingPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Outlines(*popup), c.outlines) << static_cast<int>(c.mode);
        popup->Pop();
    }
}

TEST_F(SettingPopupTest, PickingADifficultyStoresItForTheModeAndRetunesTheOpponent) {
    auto table = std::make_shared<ConfigUpLevelNpc>();
    // The first two rows each match only half of the key: Common has the right difficulty, Epic
    // with EASY the right rarity. Only Epic with MEDIUM gives 1.5.
    table->records = {{eRarity::Common, 1.1f, GameDifficult::MEDIUM}, {eRarity::Epic, 1.25f, GameDifficult::EASY},
                      {eRarity::Epic, 1.5f, GameDifficult::MEDIUM}};
    ConfigDataManager::configUpLevelNpc = table;
    record->Data().listRarities = {eRarity::Common, eRarity::Epic};
    record->SetCurrentGameMode(GameMode::STORY);
    const GameDifficult versusBefore = record->GetDifficulty(GameMode::VERSUS);

    SettingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    TakeSounds();
    record->SetDataChanged(false);
    // Goes through the button component and not OnClick(), so the wiring and the click sound are
    // tested too.
    popup->difficultyButtons[1]->GetGameObject()->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(TakeSounds(), kClick);
    EXPECT_EQ(record->GetDifficulty(GameMode::STORY), GameDifficult::MEDIUM);
    // Only the current mode may change; the versus difficulty was noted before the popup opened.
    EXPECT_EQ(record->GetDifficulty(GameMode::VERSUS), versusBefore);
    EXPECT_TRUE(record->DataChanged());
    EXPECT_EQ(Outlines(*popup), std::vector<bool>({false, true, false}));
    // The record of the last rarity reached and the new difficulty.
    EXPECT_FLOAT_EQ(record->percentUpNpc(), 1.5f);
}

TEST_F(SettingPopupTest, AChangeInOneGroupShowsOnAnotherGroupWhenItOpens) {
    SettingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // A second holder of the group, as the pause popup has.
    auto templ = engine::Template::Load("UI/" + SettingPopup::Identifier);
    // Built straight from the template, because pushing through CanvasManager would give back the
    // cached popup and not a second one.
    engine::GameObject* other = templ->Instantiate(CanvasManager::UIRectTrans()->GetGameObject());
    ASSERT_NE(other, nullptr);
    GroupSettingInfo* pauseGroup = other->GetComponent<SettingPopup>()->groupSettingInfo.Get();
    // Called by hand in place of an opening, which is when a group reads the record.
    pauseGroup->UpdateUI();
    ASSERT_TRUE(ShowsOn(pauseGroup->buttonSound));

    popup->groupSettingInfo->buttonSound->Click();
    RunSeconds(0.3);
    EXPECT_TRUE(ShowsOn(pauseGroup->buttonSound)); // not before it opens again
    pauseGroup->UpdateUI();
    EXPECT_TRUE(ShowsOff(pauseGroup->buttonSound));
}

TEST_F(SettingPopupTest, WhileTheLaunchScreenRunsOpeningDoesNoWork) {
    FlashScreenPopup::isLoading = true;
    // Music is switched off in the record, so a popup that did read it would turn its switch to
    // off.
    record->SetMusicStatus(false);
    // Pushed directly and not through Open(), so no time runs between the push and the checks.
    SettingPopup* popup = dynamic_cast<SettingPopup*>(
        CanvasManager::Push(SettingPopup::Identifier, InitParams{UIAction([] {})}));
    ASSERT_NE(popup, nullptr);
    // The callback handed over must not be kept, since opening skips its work during launch.
    EXPECT_FALSE(popup->mAction);
    // The switches still show the template (both backgrounds), not the record.
    EXPECT_FALSE(ShowsOff(popup->groupSettingInfo->buttonMusic));
    EXPECT_FALSE(ShowsOn(popup->groupSettingInfo->buttonMusic));
}

TEST_F(SettingPopupTest, ASwitchPressedBeforeTheRecordIsLoadedChangesNothingAndSaysSo) {
    SettingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Destroyed only after the popup is open. The fixture's record pointer is dead from here on
    // and must not be used.
    engine::Engine::I().DestroyImmediate(record->GetGameObject());
    engine::LogCapture log;
    popup->groupSettingInfo->buttonMusic->Click();
    popup->difficultyButtons[0]->OnClick();
    EXPECT_TRUE(log.Contains("the player record is not loaded"));
    // One error per press, from the switch and from the difficulty button, makes two.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

} // namespace
