/*
 * Drives the game manager through its boot states, from registering the save blocks through
 * loading and waiting for the first menu to running or failed. Most tests bring the boot to a
 * chosen state, cause one event such as a remote update, a pause, a quit or a missing asset, and
 * then compare the save file, the ad counter or the state. The scripted cloud decides whether a
 * remote update or the timed fallback brings the hub, so tests about timing hold its answers
 * first. Saving is judged by the bytes of the save file, which makes a pending change to the
 * record a precondition for seeing a save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "services/GameAds.h"
#include "economy/EconomyHubEvents.h"
#include "StartupTestEnv.h"
#include "support/CaseNames.h"
#include "engine/platform/Haptics.h"
#include "data/record/GameData.h"
#include "data/tables/GameLoadData.h"
#include "boot/FlashScreenPopup.h"
#include "boot/StartupErrorScreen.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "engine/data/Resources.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveGameManager.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/tracking/TrackingManager.h"

using namespace startuptest;
using eBootState = GameManager::eBootState;

namespace {

using kftest::operator<<; // cases print as their names

class GameManagerTest : public BootTest {
protected:
    engine::ScriptedCloudServices& Cloud() {
        // The cast is to a reference, so a cloud of another type throws std::bad_cast instead of
        // giving null.
        return dynamic_cast<engine::ScriptedCloudServices&>(engine::PlatformServices::GetCloud());
    }
    // The cloud never answers, so no remote update comes (only the fallback).
    void SilenceTheCloud() { Cloud().HoldAnswers(true); }
    // Runs frames until the hub has been pushed, with no remote update coming.
    void BootWithoutRemoteUpdate() {
        SilenceTheCloud();
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on with
        // its next line.
        ASSERT_TRUE(RunUntilInited());
    }
    // One coin is enough to make the record differ from the file, so that the next save is visible
    // to Writes.
    void ChangeRecord() { GameData::I()->AddSoftCurrency(1, "test", false); }
    // Whether an interruption or a save step wrote the save file.
    template <class F> bool Writes(F&& f) {
        // Compares contents, not write calls: a save that puts down identical bytes counts as no
        // write. Callers that expect "no write" therefore change the record first when they want
        // to prove that a save was held back.
        const auto before = SaveFileBytes();
        f();
        return SaveFileBytes() != before;
    }
};

TEST_F(GameManagerTest, RegistersTheFourBlocksOneFrameApartInOrderThenLoads) {
    std::vector<std::pair<std::string, int64_t>> registered;
    int64_t loadedAt = -1;
    const auto& mandatory = KFramework::SaveGameManager::I().Mandatory();
    for (int frame = 0; frame < 120 && loadedAt < 0; ++frame) {
        engine->Tick();
        const auto keys = mandatory.Keys();
        // Only keys beyond those already noted are added, each with the current frame. Two blocks
        // registered in one frame would share a number and fail the one-frame spacing below.
        for (size_t i = registered.size(); i < keys.size(); ++i) registered.emplace_back(keys[i], engine::Time::FrameCount());
        if (GameData::I() && GameData::I()->IsLoaded()) loadedAt = engine::Time::FrameCount();
    }
    ASSERT_EQ(registered.size(), 4u);
    const char* expected[] = {"remote_config", "SaveGameData", "dailyreward", "ads"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(registered[i].first, expected[i]);
        if (i > 0) {
            EXPECT_EQ(registered[i].second, registered[i - 1].second + 1) << expected[i];
        }
    }
    // With the first block in frame n, the others come in n+1 to n+3 and the load in n+4.
    EXPECT_EQ(loadedAt, registered.back().second + 1);
    EXPECT_TRUE(KFramework::SaveGameManager::I().Optional().Keys().empty());
    // The main music starts once the blocks are in.
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu, 5) || Manager()->Inited());
    EXPECT_EQ(KFramework::AudioManager::I()->currentMusic, KFramework::MusicIndex::MAIN);
}

TEST_F(GameManagerTest, TheOfferPopupsRequestLightsTheMenusRig) {
    ASSERT_TRUE(RunUntilInited());
    // Starts switched off, so only the event can account for it being active at the end.
    engine::GameObject* light = engine::GameObject::Create("UILight");
    light->SetActive(false);
    Manager()->UILight = engine::Ref<engine::GameObject>(light);
    EconomyHubEvents::SwitchOnMenuLight.Invoke();
    EXPECT_TRUE(light->ActiveSelf());
}

TEST_F(GameManagerTest, EveryBootSetsTheModeToVersus) {
    ASSERT_TRUE(RunUntilInited());
    GameData::I()->SetCurrentGameMode(GameMode::STORY);
    Restart(); // quitting saves the STORY mode
    // Looks at the mode as soon as the load is done, before the hub is pushed: the saved STORY has
    // already been replaced.
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu));
    EXPECT_EQ(GameData::I()->CurrentGameMode(), GameMode::VERSUS);
}

TEST_F(GameManagerTest, WithoutARemoteUpdateTheHubComesSevenSecondsAfterTheLoad) {
    SilenceTheCloud();
    int raises = 0;
    // Counts how often the update event is raised, whoever raises it. With the cloud silent, only
    // the fallback can.
    GameRemoteConfig::EventUpdateParam.Add([&] { ++raises; });
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu));
    const double loadedAt = GameTime();
    ASSERT_TRUE(RunUntilInited());
    EXPECT_GE(GameTime() - loadedAt, GameManager::FirstMenuFallbackSeconds - 1e-9);
    // The hub must come within one frame of the fallback's end, so the fallback is the cause and
    // not some later event.
    EXPECT_LT(GameTime() - loadedAt, GameManager::FirstMenuFallbackSeconds + kFrame + 1e-9);
    EXPECT_EQ(raises, 1); // every listener of the update ran once, at that moment
    // Runs well past another fallback period to show that the timer does not repeat.
    engine->RunFrames(20 * 60);
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(State(), eBootState::Running);
}

TEST_F(GameManagerTest, TheStartUpRemoteUpdateBringsTheHubAndStopsTheFallback) {
    int raises = 0;
    GameRemoteConfig::EventUpdateParam.Add([&] { ++raises; });
    // The cloud answers once the game listens, as the desktop's answers arrive after their latency.
    Cloud().HoldAnswers(true);
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu));
    const double loadedAt = GameTime();
    Cloud().HoldAnswers(false);
    ASSERT_TRUE(engine->RunUntil([&] {
        // Released on each pass of the wait, because a request may be made only after an earlier
        // release has run.
        Cloud().ReleaseAll();
        return Manager()->Inited();
    }, 10));
    // Far below the fallback time, so the hub can only have come from the cloud's answer.
    EXPECT_LT(GameTime() - loadedAt, 0.2);
    EXPECT_EQ(Cloud().activations, 1);
    engine->RunFrames(10 * 60);
    EXPECT_EQ(raises, 1); // the fallback never raised its own
    // A later update pushes nothing more.
    GameRemoteConfig::EventUpdateParam.Invoke();
    EXPECT_TRUE(Manager()->Inited());
    EXPECT_EQ(State(), eBootState::Running);
}

TEST_F(GameManagerTest, AnUpdateBeforeTheLoadIsNotSeen) {
    SilenceTheCloud();
    ASSERT_TRUE(RunUntilState(eBootState::Registering));
    // Raised while the blocks are still being registered. It must not be remembered, so the full
    // fallback time is still due after the load.
    GameRemoteConfig::EventUpdateParam.Invoke();
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu));
    const double loadedAt = GameTime();
    ASSERT_TRUE(RunUntilInited());
    EXPECT_GE(GameTime() - loadedAt, GameManager::FirstMenuFallbackSeconds - 1e-9);
}

TEST_F(GameManagerTest, AutoSavesEveryFiveSecondsOfGameTimeAndStandsStillAtTimeScaleZero) {
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu));
    const double loadedAt = GameTime();
    // The mode set at the load is a change: the first auto-save writes it.
    ASSERT_TRUE(engine->RunUntil([&] { return !SaveFileBytes().empty(); }, 10 * 60));
    EXPECT_NEAR(GameTime() - loadedAt, GameManager::AutoSaveSeconds, kFrame + 1e-9);

    ChangeRecord();
    engine::Time::SetTimeScale(0.0);
    // A change is pending and 1800 frames go by, yet nothing is written, because the interval is
    // counted in scaled game time.
    EXPECT_FALSE(Writes([&] { engine->RunFrames(30 * 60); }));
    engine::Time::SetTimeScale(1.0);
    // The first save had only just happened when time was stopped, so nearly a whole interval is
    // left; the extra frame covers the boundary.
    EXPECT_TRUE(Writes([&] { engine->RunFrames(5 * 60 + 1); }));
    // Saves with backup keep the previous file.
    EXPECT_FALSE(SaveFileBytes(true).empty());
    // Nothing changed: nothing written.
    EXPECT_FALSE(Writes([&] { engine->RunFrames(6 * 60); }));
}

TEST_F(GameManagerTest, AnInterruptionSavesOnceAndOnlyAfterTheHub) {
    SilenceTheCloud();
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu));
    ChangeRecord();
    EXPECT_FALSE(Writes([&] { engine->SendApplicationPause(true); })) << "pause before the hub";
    EXPECT_FALSE(Writes([&] { engine->SendApplicationFocus(false); })) << "focus loss before the hub";
    // Both interruptions are undone before the hub comes, so the steps below start from an
    // uninterrupted game.
    engine->SendApplicationFocus(true);
    engine->SendApplicationPause(false);
    ASSERT_TRUE(RunUntilInited());

    struct Step {
        const char* what;
        // Whether the record is changed just before the event. A step with a change that writes
        // nothing proves that the save was held back, not that there was nothing to save.
        bool change;
        int event; // 0 pause, 1 focus loss, 2 focus back, 3 resume
        bool writes;
    };
    // The steps build on each other, so their order matters. The first pause saves; the focus loss
    // belongs to the same interruption and does not, although the record changed. Focus coming
    // back ends the interruption without saving, so the next pause writes the change left over.
    // Resuming writes nothing either and leaves its change for the last focus loss.
    const Step steps[] = {
        {"pause", true, 0, true},
        {"focus loss in the same interruption", true, 1, false},
        {"focus back", false, 2, false},
        {"another pause", false, 0, true}, // the change of the previous step is still pending
        {"resume", true, 3, false},
        {"focus loss after resuming", false, 1, true},
    };
    for (const Step& s : steps) {
        if (s.change) ChangeRecord();
        const bool wrote = Writes([&] {
            switch (s.event) {
            case 0: engine->SendApplicationPause(true); break;
            case 1: engine->SendApplicationFocus(false); break;
            case 2: engine->SendApplicationFocus(true); break;
            case 3: engine->SendApplicationPause(false); break;
            }
        });
        EXPECT_EQ(wrote, s.writes) << s.what;
    }
    // Quitting within an interruption that already saved saves nothing more.
    ChangeRecord();
    // The last step was a focus loss that saved, so the interruption is still open and the quit
    // finds its save already done.
    EXPECT_FALSE(Writes([&] { engine->SendApplicationQuit(); }));
}

TEST_F(GameManagerTest, QuittingSavesAlsoBeforeTheHub) {
    SilenceTheCloud();
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu));
    ChangeRecord();
    // Noted before the quit, since the comparison below is with the record loaded by the second
    // boot.
    const int coins = GameData::I()->GetSoftCurrency();
    EXPECT_TRUE(Writes([&] { engine->SendApplicationQuit(); }));
    // Boots directly because the quit has already been sent; Restart() would quit once more on its
    // own.
    Boot();
    ASSERT_TRUE(RunUntilState(eBootState::WaitingForFirstMenu));
    EXPECT_EQ(GameData::I()->GetSoftCurrency(), coins);
}

TEST_F(GameManagerTest, ResumingAsksForAnInterstitialOnlyWhenNothingElseIsOnScreen) {
    BootWithoutRemoteUpdate();
    struct Case {
        const char* what;
        bool pauseAds;
        bool launchScreenLoading;
        bool trackerPresent;
        bool asks;
    };
    // The case without a tracking manager must stay last: the component is removed from the boot
    // and not put back.
    const Case cases[] = {
        {"nothing in the way", false, false, true, true},
        {"an ad is on screen", true, false, true, false},
        {"the launch screen is loading", false, true, true, false},
        {"no tracking manager", false, false, false, false},
    };
    for (const Case& c : cases) {
        GameManager::pauseAds = c.pauseAds;
        FlashScreenPopup::isLoading = c.launchScreenLoading;
        if (!c.trackerPresent) {
            RemoveFromBoot<TrackingManager>();
            TrackingManager::ResetForTests();
        }
        engine->SendApplicationPause(true);
        // An unforced interstitial request counts in the ad rule, shown or not.
        const int before = GameAds::interstitialCount;
        engine->SendApplicationPause(false);
        EXPECT_EQ(GameAds::interstitialCount != before, c.asks) << c.what;
        // Resuming ends the interruption whatever happened: the next pause saves again.
        ChangeRecord();
        EXPECT_TRUE(Writes([&] { engine->SendApplicationPause(true); })) << c.what;
        // Ends the interruption again, so the next case starts with a fresh pause. A request made
        // here does no harm, as the count is read anew.
        engine->SendApplicationPause(false);
    }
}

TEST_F(GameManagerTest, VibrationFollowsTheSetting) {
    BootWithoutRemoteUpdate();
    auto& haptics = dynamic_cast<engine::RecordingHaptics&>(engine::PlatformServices::GetHaptics());
    GameManager::Vibration();
    EXPECT_EQ(haptics.pulses, 1);
    // With the setting off, the second call must leave the count at 1.
    GameData::I()->SetVibrationStatus(false);
    GameManager::Vibration();
    EXPECT_EQ(haptics.pulses, 1);
}

struct MissingAssetCase {
    const char* name;
    const char* leftOut;  // the assets folder left out ("" leaves out everything)
    const char* message;  // the first error line
    const char* detail;   // what the second one names
};

class MissingAssetTest : public GameManagerTest, public ::testing::WithParamInterface<MissingAssetCase> {};

TEST_P(MissingAssetTest, StopsTheBootWithAClearError) {
    const MissingAssetCase& c = GetParam();
    // Filled with links to the real top-level folders except the one left out, so an asset can be
    // missing without touching the real folder.
    TempFolder assets;
    const std::string real = engine::Resources::Root();
    if (*c.leftOut)
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != c.leftOut)
                std::filesystem::create_directory_symlink(std::filesystem::absolute(entry.path()),
                                                          std::filesystem::path(assets.Path()) / entry.path().filename());
    engine::Resources::SetRoot(assets.Path());
    // Without this, assets loaded earlier could still be served from the cache and the gap would
    // go unnoticed.
    engine::Resources::ClearCache();
    engine::LogCapture log;
    Boot();
    // Kept in a variable and asserted further down: an ASSERT here could leave the test with the
    // resource root still pointing at the temporary folder.
    const bool failed = RunUntilState(eBootState::Failed, 30);
    // Gives a boot that wrongly went on the time to register blocks or push the hub, which the
    // checks below would show.
    engine->RunFrames(30);
    engine::Resources::SetRoot(real);
    engine::Resources::ClearCache();
    ASSERT_TRUE(failed) << c.name;
    EXPECT_TRUE(KFramework::SaveGameManager::I().Mandatory().Keys().empty());
    EXPECT_FALSE(Manager()->Inited());
    // An ASSERT, because the next lines index the first two entries.
    ASSERT_GE(Manager()->BootErrors().size(), 2u);
    EXPECT_NE(Manager()->BootErrors()[0].find(c.message), std::string::npos) << Manager()->BootErrors()[0];
    EXPECT_NE(Manager()->BootErrors()[1].find(c.detail), std::string::npos) << Manager()->BootErrors()[1];
    EXPECT_TRUE(log.Contains(c.message));
    // The player is told on screen, above everything else.
    engine::GameObject* panel = StartupErrorScreen::Find();
    ASSERT_NE(panel, nullptr);
    auto* text = panel->Find("Message")->GetComponent<engine::ui::Text>();
    EXPECT_NE(text->text.find(c.message), std::string::npos);
    EXPECT_NE(text->text.find(c.detail), std::string::npos);
}

// The two cases fail at different points: without the tables the launch screen can still be built
// and the tables are named, without any assets the launch screen itself is the first error.
INSTANTIATE_TEST_SUITE_P(
    Boot, MissingAssetTest,
    ::testing::Values(MissingAssetCase{"no tables", "DataTable", "tables could not be loaded", "DataTable/"},
                      MissingAssetCase{"no assets at all", "", "launch screen could not be built",
                                       "UI/Popup/FlashScreenPopup"}),
                         kftest::CaseName());

// A character's own asset missing takes only that character out: the boot goes on to the hub.
TEST_F(GameManagerTest, AMissingCharacterInfoLeavesThatCharacterOutAndTheBootGoesOn) {
    namespace fs = std::filesystem;
    TempFolder assets;
    const std::string real = engine::Resources::Root();
    for (const auto& entry : fs::directory_iterator(real)) {
        const fs::path to = fs::path(assets.Path()) / entry.path().filename();
        // This folder is made for real and its files are linked one by one; a link to the whole
        // folder would bring the left-out file back in.
        if (entry.path().filename() != "CharacterInfo") {
            fs::create_directory_symlink(fs::absolute(entry.path()), to);
            continue;
        }
        fs::create_directory(to);
        for (const auto& file : fs::directory_iterator(entry.path()))
            if (file.path().filename() != "Talvok.json") fs::create_symlink(fs::absolute(file.path()), to / file.path().filename());
    }
    engine::Resources::SetRoot(assets.Path());
    engine::Resources::ClearCache();
    engine::LogCapture log;
    Boot();
    // Stored first, so that the real root is back in place before an assertion can end the test.
    const bool inited = RunUntilInited();
    engine::Resources::SetRoot(real);
    engine::Resources::ClearCache();
    ASSERT_TRUE(inited) << (Manager()->BootErrors().empty() ? "" : Manager()->BootErrors()[0]);
    EXPECT_EQ(GameLoadData::allCharacterInfo.count("Talvok"), 0u);
    EXPECT_EQ(GameLoadData::allCharacterInfo.count("Corvin"), 1u);
    // Exactly one error: the missing file is reported once and causes no further ones.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("CharacterInfo/Talvok"));
    EXPECT_EQ(StartupErrorScreen::Find(), nullptr);
}

TEST_F(GameManagerTest, ABlockThatCannotRegisterStopsTheBootBeforeTheLoad) {
    // Taken out before the test runs a frame, so the second block in the order has no component to
    // register.
    RemoveFromBoot<GameData>();
    engine::LogCapture log;
    ASSERT_TRUE(RunUntilState(eBootState::Failed, 120));
    // Longer than both the auto-save interval and the menu fallback, so either would have shown
    // itself if it still ran after the failure.
    engine->RunFrames(20 * 60);
    // The first block is in and the list ends there: the failure at the second keeps the later two
    // from being registered.
    EXPECT_EQ(KFramework::SaveGameManager::I().Mandatory().Keys(), std::vector<std::string>{"remote_config"});
    EXPECT_FALSE(Manager()->Inited());
    EXPECT_TRUE(SaveFileBytes().empty()); // no auto-save of a half-loaded game
    EXPECT_TRUE(log.Contains("registering the player record failed"));
}

} // namespace
