#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/FilePreferences.h"
#include "framework/ProcessState.h"
#include "screens/results/StoryResults.h"
#include "support/Ledger.h"
#include "support/SourcePaths.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A checked-in input script run headless over a copy of its saves, then the saved record read back by a
// second start of the game over the same folder.
class StoryScriptTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine.reset();
        KFramework::ProcessState::ResetForTests();
        engine::Resources::SetRoot(std::getenv("KF_ASSETS_DIR") ? std::getenv("KF_ASSETS_DIR") : "assets");
    }
    int RunScript(const std::string& name) {
        const std::string script = (kftest::TestsSourceDir() / "app/scripts" / name).string();
        std::vector<std::string> args{"--headless", "--input-script", script, "--size", "640x360",
                                      "--set",      "offline=true",   "--data-dir",   Data()};
        std::string error;
        auto cl = CommandLine::Parse(args, &error);
        EXPECT_TRUE(cl) << error;
        // The script's screenshots go under the working folder: the temporary one here.
        const fs::path was = fs::current_path();
        fs::create_directories(fs::path(folder.Path()) / "build/shots");
        fs::current_path(folder.Path());
        ::testing::internal::CaptureStderr();
        const int rc = cl ? App(*cl).Run() : -1;
        stderrText = ::testing::internal::GetCapturedStderr();
        fs::current_path(was);
        return rc;
    }
    // Starts the game again on the run's folder and hands back its loaded record.
    GameData* LoadSaved() { return LoadFrom(Data()); }
    // The holdings of a checked-in save, from a start of the game on a copy of it (the save stays as it is).
    kftest::Ledger LedgerOfSave(const std::string& name) {
        const std::string copy = folder.Path() + "/before";
        fs::copy(kftest::TestsSourceDir() / "app/scripts/saves" / name, copy, fs::copy_options::recursive);
        GameData* data = LoadFrom(copy);
        EXPECT_NE(data, nullptr) << name;
        kftest::Ledger ledger = data ? kftest::Ledger::Take() : kftest::Ledger{};
        engine.reset();
        KFramework::ProcessState::ResetForTests();
        return ledger;
    }
    GameData* LoadFrom(const std::string& dir) {
        KFramework::ProcessState::ResetForTests();
        engine = std::make_unique<engine::Engine>();
        engine::PlatformServices::InstallTestDoubles(*engine, dir);
        auto prefs = std::make_shared<engine::FilePreferences>(dir + "/prefs.json");
        engine->SetService<engine::Preferences>(prefs);
        engine->SetService<engine::DeviceId>(std::make_shared<engine::DeviceId>(prefs));
        engine::GameObject* root = GameBoot::Start(*engine);
        GameManager* manager = root->GetComponent<GameManager>();
        engine->RunUntil([&] { return manager->Inited(); }, 1200);
        GameData* data = GameData::I();
        return data && data->IsLoaded() ? data : nullptr;
    }
    std::string Data() const { return folder.Path() + "/data"; }

    kftest::TempFolder folder;
    std::string stderrText;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(StoryScriptTest, TheHubsBigBossPopupThenHardInTheSettingsIsSaved) {
    ASSERT_EQ(RunScript("hub_bigboss.json"), 0) << stderrText;
    for (const char* shot : {"hub-bigboss.png", "hub-settings-hard.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDifficulty(data->CurrentGameMode()), GameDifficult::HARD);
    // Looking at the big boss changes nothing of the story.
    EXPECT_EQ(data->GetStoryModeProgress(), 6);
    EXPECT_EQ(data->levelCounterBigBoss(), 3);
    EXPECT_TRUE(data->canFightBigBoss());
    EXPECT_EQ(data->indexBigBoss(), 0);
}

} // namespace

namespace {

// A played save: FIGHT, the VS screen, the loading, the battle screen with both fighters fighting, then the
// pause popup's home button back to the hub; nothing is logged as an error on the way.
TEST_F(StoryScriptTest, ASavedPlayerFightsFromTheHubAndComesHomeThroughThePausePopup) {
    ASSERT_EQ(RunScript("hub_battle.json"), 0) << stderrText;
    for (const char* shot : {"battle-vs-1s.png", "battle-first-frame.png", "battle-fighting.png", "battle-back-to-hub.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    // A fight left for home is not won: the story stays where it was.
    EXPECT_EQ(data->GetStoryModeProgress(), 5);
}

// A fresh data folder: the launch screen, the four first-run picks, then the first battle (preloaded while
// the launch screen ran) fought on the battle screen, with no error logged.
TEST_F(StoryScriptTest, AFreshPlayerPicksFourPartsAndFightsTheFirstBattle) {
    ASSERT_EQ(RunScript("hub_first_run.json"), 0) << stderrText;
    for (const char* shot : {"first-run-battle-first-frame.png", "first-run-fight.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->stepTutorialEditHero(), 1) << "the first-run lesson ended with the fourth pick";
}

} // namespace

namespace {

// A checked-in save at progress 6 with the editor tutorial at its part-type lesson: a tap on the model area
// away from the lesson's button ends that lesson, and the head lesson counts as skipped (step 5).
TEST_F(StoryScriptTest, APartTypeLessonEndedByATapAwaySkipsTheHeadLesson) {
    ASSERT_EQ(RunScript("hub_part_type_tap_away.json"), 0) << stderrText;
    EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots/part-type-lesson.png"));
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->stepTutorialEditHero(), 5);
}

// A played save loses its fight with no input: the lose screen's countdown (four taps cut it), the lose offer,
// its close, the hub; the second loss in a row offers the skip. Both losses are in the saved record once each.
TEST_F(StoryScriptTest, TwoLostFightsAreEachCountedOnceAndTheSecondOffersTheSkip) {
    ASSERT_EQ(RunScript("story_lose.json"), 0) << stderrText;
    for (const char* shot : {"lose-countdown.png", "lose-offer.png", "lose-back-to-hub.png", "lose-skip.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetLoseCount(), 2) << "the save had lost none";
    EXPECT_EQ(data->GetStoryModeProgress(), 5) << "a loss keeps the story where it was";
    EXPECT_EQ(data->reviveCount(), 0);
}

} // namespace

namespace {

// A played save wins its story fight (the script's damage step knocks the opponent out through the fighter's
// own damage path): the win screen with its coins and multiplier spinner, the decline, the hub with the
// story row a level on and the big boss announced. The win and its coins are in the saved record once each.
TEST_F(StoryScriptTest, AWonStoryFightIsRewardedOnceAndTheHubMovesOn) {
    const kftest::Ledger before = LedgerOfSave("progress5-played");
    ASSERT_EQ(RunScript("story_win.json"), 0) << stderrText;
    for (const char* shot : {"win-story.png", "win-hub-bigboss-popup.png", "win-back-to-hub.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetStoryModeProgress(), 6);
    EXPECT_EQ(data->GetWinCount(), 1) << "the save had won none";
    EXPECT_EQ(data->GetLoseCount(), 0);
    // The declined multiplier leaves the level's own coins, granted once.
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, StoryResults::GetGoldAmountByLevel(6));
}

} // namespace
