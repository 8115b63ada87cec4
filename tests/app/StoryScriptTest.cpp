#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigOffer.h"
#include "economy/shop/ShopGoldItem.h"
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
    // Offline by default, so the launch screen waits for no app-open ad.
    int RunScript(const std::string& name, const std::vector<std::string>& sets = {"offline=true"}) {
        const std::string script = (kftest::TestsSourceDir() / "app/scripts" / name).string();
        std::vector<std::string> args{"--headless", "--input-script", script, "--size", "640x360", "--data-dir", Data()};
        for (const std::string& set : sets) {
            args.push_back("--set");
            args.push_back(set);
        }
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
    // The holdings of a checked-in save, from a start of the game on a copy of it (the save stays as it is);
    // its story progress shows the save itself was read, not a new game.
    kftest::Ledger LedgerOfSave(const std::string& name, int progress) {
        const std::string copy = folder.Path() + "/before";
        fs::copy(kftest::TestsSourceDir() / "app/scripts/saves" / name, copy, fs::copy_options::recursive);
        GameData* data = LoadFrom(copy);
        EXPECT_NE(data, nullptr) << name;
        if (data) {
            EXPECT_EQ(data->GetStoryModeProgress(), progress) << name;
        }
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
        // The saves are keyed with the id in the folder's mirror file (a checked-in save has no preferences).
        engine->SetService<engine::DeviceId>(std::make_shared<engine::DeviceId>(
            prefs, engine::DeviceId::NewUuidV4, dir + "/" + engine::DeviceId::kMirrorFile));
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
    const kftest::Ledger before = LedgerOfSave("progress5-played", 5);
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

namespace {

// A big boss ready to fight, from the hub's big-boss button: the intro, the knock-out, the level map with the
// beaten boss, then the win screen with the boss's coins. The boss is counted once and the story stays.
TEST_F(StoryScriptTest, ABeatenBigBossShowsTheLevelMapThenPaysItsCoinsOnce) {
    const kftest::Ledger before = LedgerOfSave("progress6-bigboss5", 6);
    ASSERT_EQ(RunScript("story_bigboss_win.json"), 0) << stderrText;
    for (const char* shot : {"bigboss-popup.png", "bigboss-level-map.png", "bigboss-win.png", "bigboss-back-to-hub.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->indexBigBoss(), 1);
    EXPECT_FALSE(data->canFightBigBoss());
    EXPECT_EQ(data->GetStoryModeProgress(), 6) << "a big boss does not move the story";
    EXPECT_EQ(data->GetWinCount(), 1);
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, ConfigDataManager::configBigBossInfo->records[0].rewardAmount);
}

// Knocked out on a real map, the player tries again: the map's fighters are built anew, the new fight runs
// past the old countdown's 25 s without being cut off, and is won. The loss is never counted.
TEST_F(StoryScriptTest, TryAgainReloadsTheFightWhichOutlivesTheOldCountdownAndCountsNoLoss) {
    ASSERT_EQ(RunScript("story_try_again.json"), 0) << stderrText;
    for (const char* shot : {"retry-lose.png", "retry-fight-after-26s.png", "retry-win.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetLoseCount(), 0);
    EXPECT_EQ(data->GetWinCount(), 1);
    EXPECT_EQ(data->GetStoryModeProgress(), 6);
}

// Past level 11 a win opens the hub's shop button; the gold tab's free gold is watched twice as rewarded
// ads: the first with its bonus, the second without (the win itself gives a part, no coins).
TEST_F(StoryScriptTest, AfterAWinPastLevelElevenTheShopsFreeGoldPaysForEachWatchedAd) {
    const kftest::Ledger before = LedgerOfSave("progress12", 12);
    // Online, so the stand-in ad service fills rewarded ads; one second each.
    ASSERT_EQ(RunScript("shop_gold_ad.json", {"offline=false", "ads.standin.seconds=1"}), 0) << stderrText;
    for (const char* shot : {"shop-hub-after-win.png", "shop-gold.png", "shop-gold-ad.png", "shop-gold-after-second-ad.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetStoryModeProgress(), 13);
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, 2 * ShopGoldItem::FreeCoins + GlobalInfo::amountBonus);
}

} // namespace

namespace {

// The slot the spin stopped on in this run, as the log names it; -1 when it never stopped.
int SpinSlotInLog(const std::string& log) {
    std::ifstream in(log);
    int slot = -1;
    for (std::string line; std::getline(in, line);)
        if (const size_t at = line.find("nearestItem Slot"); at != std::string::npos) slot = std::stoi(line.substr(at + 16));
    return slot;
}

// Three wins in a row from level 3: the hub's difficulty popup after the third level (HARD, confirmed, shown
// again in the settings), then the spin inside the win screen of level 4 and the free prize box inside that
// of level 5. Each prize is granted once; the wins themselves pay only level 3's coins (an offer's close
// leads out without the level's coins, and level 5 gives a part).
TEST_F(StoryScriptTest, TheDifficultyAfterLevelThreeThenTheSpinAndThePrizeBoxOfTheNextWins) {
    const kftest::Ledger before = LedgerOfSave("progress2", 2);
    ASSERT_EQ(RunScript("story_levels.json"), 0) << stderrText;
    const int slot = SpinSlotInLog(Data() + "/kfight.log"); // before the second start writes its own log
    for (const char* shot : {"levels-3-difficulty-hard.png", "levels-3-settings-hard.png", "levels-4-spin-sliding.png",
                             "levels-4-spin-landed.png", "levels-5-boxes.png", "levels-5-box-opened.png"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "build/shots" / shot)) << shot;
    GameData* data = LoadSaved();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDifficulty(GameMode::STORY), GameDifficult::HARD) << "chosen for the story the wins were in";
    EXPECT_EQ(data->GetStoryModeProgress(), 5);
    EXPECT_EQ(data->GetWinCount(), 3);
    const auto& offers = ConfigDataManager::configOffer->records;
    ASSERT_GE(offers.size(), 5u);
    ASSERT_EQ(offers[3].popupType, PopupType::REWARD_1) << "level 4's offer is the spin";
    ASSERT_EQ(offers[4].popupType, PopupType::REWARD_2) << "level 5's offer is the boxes with a free first";
    // The first box opened holds the likeliest prize.
    const auto likeliest = std::max_element(offers[4].percents.begin(), offers[4].percents.end()) - offers[4].percents.begin();
    const OfferRewardInfoItem& box = offers[4].items[static_cast<size_t>(likeliest)].rewards.at(0);
    ASSERT_EQ(box.rewardType, OfferRewardType::Coin);
    ASSERT_GE(slot, 0) << "the spin never stopped";
    ASSERT_LT(static_cast<size_t>(slot), offers[3].items.size());
    const OfferRewardInfoItem& won = offers[3].items[static_cast<size_t>(slot)].rewards.at(0);
    const int spin = won.rewardType == OfferRewardType::Coin ? won.intValue() : 0;
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, StoryResults::GetGoldAmountByLevel(3) + spin + box.intValue());
}

} // namespace
