/*
 * Plays the win screen in a running engine and checks what a won level leaves behind: coins,
 * unlocked parts, story progress and a single return from battle. A test prepares the level or the
 * big-boss globals first, because opening the screen already books the win and picks the case to
 * show. It then pushes the screen with Open(), calls an exit on it directly and lets RunToHub()
 * carry the flow to the hub. Rewards are measured as the difference between two Ledger snapshots,
 * so the starting balance does not matter. Extra back-key calls are mixed in to show that nothing
 * is granted or left twice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigOffer.h"
#include "economy/gifts/RandomRewardItem.h"
#include "economy/offers/BaseOfferUI.h"
#include "economy/offers/OfferPopup.h"
#include "economy/rewards/RewardPopup.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasManager.h"
#include "screens/results/WinPopup.h"
#include "services/GameAds.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/GameTracking.h"
#include "screens/results/ResultsTestEnv.h"
#include "support/CaseNames.h"
#include "support/Ledger.h"

using KFramework::CanvasManager;

namespace {

using kftest::operator<<;

class WinPopupTest : public resultstest::ResultsTest {
protected:
    // Gives null when the push yields no WinPopup, so callers assert on it before use. The 20
    // frames let the opening get far enough for the animator state and the chosen case to be read.
    WinPopup* Open() {
        auto* win = dynamic_cast<WinPopup*>(CanvasManager::Push(WinPopup::Identifier));
        engine->RunFrames(20);
        return win;
    }
    // This overload hides the base one that takes an identifier, so the call has to be qualified
    // with ResultsTest.
    void RunToHub() { ResultsTest::RunToHub(WinPopup::Identifier); }
};

TEST_F(WinPopupTest, TheWinIsWrittenBeforeAnythingShows) {
    Level(RewardType::COIN, 0);
    // Read before Open(), since opening the screen is what adds the win.
    const int wins = data->GetWinCount();
    auto* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(data->GetWinCount(), wins + 1);
    EXPECT_EQ(data->GetStoryModeProgress(), 5);
    EXPECT_TRUE(data->NeedRandomEnemy());
    EXPECT_EQ(win->LastCase(), StoryResults::WinCase::B);
    EXPECT_EQ(win->_nameBackMenu, GlobalInfo::UIEditHeroMenu);
    // The level was set up with 0, yet 30 is shown: the same base amount that the plain exits
    // below pay out.
    EXPECT_EQ(win->textReward->text, "30");
    EXPECT_EQ(win->eventAnimator.animatorMenu->CurrentStateName(), "ShowCoinSpin");
}

TEST_F(WinPopupTest, TheLevelsOfferInsideTheScreenLeavesOnceWhenClosedAndGrantsNothing) {
    Level(RewardType::COIN, 0);
    // The offer row of level 5 is row 4: prize boxes.
    ConfigDataManager::configOffer->records[4].popupType = PopupType::REWARD_2;
    // Taken before Open(), so a grant made while the screen opens would count as well.
    const kftest::Ledger before = kftest::Ledger::Take();
    auto* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->eventAnimator.animatorMenu->CurrentStateName(), "ShowReward");
    EXPECT_TRUE(win->offerPopup->GetGameObject()->ActiveSelf());
    BaseOfferUI::EventNoThanksInWinPopup.Invoke("HideReward"); // the panel's close
    // The back key falls between two closes of the offer; all three together may lead to one
    // return only.
    win->HandleSafeChoice();
    BaseOfferUI::EventNoThanksInWinPopup.Invoke("HideReward");
    RunToHub();
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, 0);
    EXPECT_EQ(win->Grants(), 0);
    EXPECT_EQ(LevelEnds(), 1);
}

// One way out of the coin screen, with the sum it must pay. The name labels the case in the test
// output.
struct ExitCase {
    std::string name;
    std::function<void(WinPopup&)> exit;
    int coins; // granted by the exit, 0: from the spinner's multiplier
};

class WinExit : public WinPopupTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(WinExit, OneGrantAndOneReturnWhateverTheBackKeyDoes) {
    const auto& c = GetParam();
    Level(RewardType::COIN, 0);
    auto* win = Open();
    ASSERT_NE(win, nullptr);
    // Taken after Open(), so only what the exit itself pays is compared.
    const kftest::Ledger before = kftest::Ledger::Take();
    // Kept from before the exit, because the expected sum is worked out only after the screen has
    // been left.
    const int multi = win->holderReward->Multi;
    c.exit(*win);
    win->HandleSafeChoice(); // during its hide or its second
    // The back key comes three times: at once after the exit, ten frames later, and again when the
    // hub is already up.
    engine->RunFrames(10);
    win->HandleSafeChoice();
    RunToHub();
    win->HandleSafeChoice(); // the cached screen after the return
    // A late second grant or return gets 60 frames to turn up before the counts are read.
    engine->RunFrames(60);
    // A fixed case such as NoThanks expects its own 30. MultiplierAd carries 0, so a multiplier of
    // 3 would make it 30 * 3 = 90.
    const int expected = c.coins ? c.coins : 30 * multi;
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, expected) << c.name;
    EXPECT_EQ(win->Grants(), 1);
    EXPECT_EQ(LevelEnds(), 1) << "one return from battle";
    EXPECT_NE(CanvasManager::IsSpecificUIShown(GlobalInfo::UIEditHeroMenu), nullptr);
}

// The back key must pay the same 30 as declining. DirectCoins passes 5 and still expects 30, so
// that argument is not the sum paid.
INSTANTIATE_TEST_SUITE_P(
    Exits, WinExit,
    testing::Values(ExitCase{"NoThanks", [](WinPopup& w) { w.OnNoThanks(); }, 30},
                    ExitCase{"BackKey", [](WinPopup& w) { w.HandleSafeChoice(); }, 30},
                    ExitCase{"MultiplierAd", [](WinPopup& w) { w.OnRewardAds(); }, 0},
                    ExitCase{"DirectCoins", [](WinPopup& w) { w.ShowRewardGold(5, false); }, 30}),
    kftest::CaseName());

TEST_F(WinPopupTest, AFreePartIsUnlockedAtOnceAndTakenOnce) {
    const int part = 40;
    Level(RewardType::PART, part, eUnlockType::Free);
    const kftest::Ledger before = kftest::Ledger::Take();
    auto* win = Open();
    // A free part offers only the button that takes it; there is nothing to decline.
    EXPECT_TRUE(win->buttonRewardPart->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(win->buttonNoThanks->GetGameObject()->ActiveSelf());
    win->OnRewardPart();
    // The part was taken one line above, so this second way out must not take it again.
    win->HandleSafeChoice();
    RunToHub();
    const auto delta = kftest::Ledger::Take() - before;
    // The whole list is compared, so a part unlocked twice, {40, 40}, fails just as a missing one
    // does.
    EXPECT_EQ(delta.partsUnlocked, std::vector<int>{part});
    EXPECT_EQ(delta.coins, 0);
    EXPECT_EQ(LevelEnds(), 1);
}

TEST_F(WinPopupTest, AnOwnedPartGivesItsAlternativeAsCoinsOnce) {
    const int part = 40;
    // Owned before the snapshot, so this unlock stays out of the difference measured below.
    data->UnlockPart(part, eUnlockType::Coin, "test");
    Level(RewardType::PART, part, eUnlockType::Ads);
    const kftest::Ledger before = kftest::Ledger::Take();
    auto* win = Open();
    // Opening swaps the part for its alternative, 77 coins, because the player already has it.
    EXPECT_EQ(win->_rewardData, RewardData(RewardType::COIN, 77));
    // No offer on the row: the alternative is granted straight away, a second later in real time.
    EXPECT_FALSE(win->GetGameObject()->ActiveSelf());
    // Pressed while the grant is under way; paying again would give 154 instead of 77.
    win->HandleSafeChoice();
    RunToHub();
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, 77);
    EXPECT_EQ(LevelEnds(), 1);
}

TEST_F(WinPopupTest, TheFirstRunBigBossPaysTheBossCoinsOnce) {
    // Progress 0 makes this a first run. The boss is set through the globals alone, without a call
    // to Level().
    data->SetStoryModeProgress(0);
    GlobalInfo::canShowBigBoss = true;
    // The global gets its own copy of the record, while the expected sum below is read from the
    // table.
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(ConfigDataManager::configBigBossInfo->records[0]);
    GlobalInfo::currentConfigShowNpc.reset();
    const kftest::Ledger before = kftest::Ledger::Take();
    auto* win = Open();
    EXPECT_EQ(win->LastCase(), StoryResults::WinCase::C) << "the big-boss event is off on a first run";
    win->HandleSafeChoice();
    RunToHub();
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, ConfigDataManager::configBigBossInfo->records[0].rewardAmount);
    // Beating the boss on a first run pays coins but does not move the story on.
    EXPECT_EQ(data->GetStoryModeProgress(), 0);
    EXPECT_EQ(LevelEnds(), 1);
}

// One way out of the full-bar screen for a level whose reward is a part.
struct PartExitCase {
    std::string name;
    eUnlockType unlock;
    std::function<void(WinPopup&)> exit; // none: the screen leads away by itself
    bool unlocked;                        // the level's part ends up owned
};

class WinFullBarExit : public WinPopupTest, public testing::WithParamInterface<PartExitCase> {};

TEST_P(WinFullBarExit, APartLevelWithAFullBarLeavesOnceAndGrantsNoCoins) {
    const auto& c = GetParam();
    const int part = 40;
    // The level before is a coin level, so the bar's segment is this level alone: full.
    auto& levels = GameRemoteConfigSingleton::I()->listConfigLevel;
    // The progress indexes the current level, so the one before is at progress - 1: index 3 for a
    // progress of 4. It needs a progress of at least 1, as the unsigned subtraction would wrap at
    // 0.
    levels[static_cast<size_t>(data->GetStoryModeProgress()) - 1].reward = RewardData(RewardType::COIN, 30);
    Level(RewardType::PART, part, c.unlock);
    const kftest::Ledger before = kftest::Ledger::Take();
    auto* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_FLOAT_EQ(win->_percent, 1.0f);
    EXPECT_EQ(win->eventAnimator.animatorMenu->CurrentStateName(), c.unlock == eUnlockType::Free ? "ShowFull" : "ShowFullAds");
    // An empty std::function tests false; calling it would throw, so such a case only lets time
    // pass.
    if (c.exit) c.exit(*win);
    else RunSeconds(3.0); // the full bar's clip leads away
    win->HandleSafeChoice();
    engine->RunFrames(10);
    win->HandleSafeChoice();
    RunToHub();
    const auto delta = kftest::Ledger::Take() - before;
    EXPECT_EQ(delta.coins, 0);
    // Declining must leave the list empty, and unlike on a coin level it pays nothing in place of
    // the reward.
    EXPECT_EQ(delta.partsUnlocked, c.unlocked ? std::vector<int>{part} : std::vector<int>{});
    EXPECT_EQ(LevelEnds(), 1) << "one return from battle";
    EXPECT_NE(CanvasManager::IsSpecificUIShown(GlobalInfo::UIEditHeroMenu), nullptr);
}

// The nullptr becomes an empty function, which selects the branch that waits for the screen to
// leave by itself.
INSTANTIATE_TEST_SUITE_P(
    Exits, WinFullBarExit,
    testing::Values(PartExitCase{"GetItByAd", eUnlockType::Ads, [](WinPopup& w) { w.OnButtonGetItAds(); }, true},
                    PartExitCase{"Declined", eUnlockType::Ads, [](WinPopup& w) { w.OnNoThanks(); }, false},
                    PartExitCase{"FreeLeadsAwayByItself", eUnlockType::Free, nullptr, true}),
    kftest::CaseName());

} // namespace

namespace {

// The offer inside the win screen is the shop's offer template; its own close button, not only the event,
// must lead out of the battle once and grant nothing.
TEST_F(WinPopupTest, TheCloseButtonOfTheLevelsOfferInsideTheScreenLeavesOnce) {
    Level(RewardType::COIN, 0);
    ConfigDataManager::configOffer->records[4].popupType = PopupType::REWARD_2;
    const kftest::Ledger before = kftest::Ledger::Take();
    auto* win = Open();
    ASSERT_NE(win, nullptr);
    BaseOfferUI* panel = nullptr;
    // Entries may be null, and only the panel made active for this offer is wanted. If several
    // were active, the last would be taken.
    for (const auto& p : win->offerPopup->REWARD)
        if (p && p->GetGameObject()->ActiveSelf()) panel = p.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->buttonClose);
    panel->buttonClose->Press();
    engine->RunFrames(5);
    // Pressed again five frames later, while the first close is still leading out, to catch a
    // second return.
    panel->buttonClose->Press();
    RunToHub();
    EXPECT_EQ(LevelEnds(), 1);
    EXPECT_EQ(win->Grants(), 0);
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, 0);
}

// A beaten big boss pays its coins on the spinner; the story's part bar has nothing to show then.
TEST_F(WinPopupTest, ABeatenBigBossShowsItsCoinsAndTheSpinnerWithoutThePartBar) {
    // With the event switched on the boss win is case A; the first-run test above gets case C.
    data->SetEnableEventBigBoss(true);
    GlobalInfo::canShowBigBoss = true;
    const auto& boss = ConfigDataManager::configBigBossInfo->records[0];
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(boss);
    auto* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->LastCase(), StoryResults::WinCase::A);
    EXPECT_EQ(win->textReward->text, std::to_string(boss.rewardAmount));
    EXPECT_EQ(win->eventAnimator.animatorMenu->CurrentStateName(), "ShowCoinSpin");
    ASSERT_TRUE(win->areaProgressReward);
    EXPECT_FALSE(win->areaProgressReward->ActiveSelf());
}

} // namespace

namespace {

// On the coin spin the player must read what they win: no multiplier box (nor its highlight) may lie over
// the coin count, and every box stays on the screen, at the usual size, a small one and a 4:3 one.
TEST_F(WinPopupTest, TheMultiplierBoxesLeaveTheCoinCountClear) {
    struct ScreenSize {
        const char* name;
        int width, height;
    };
    // The destructor also runs when an ASSERT returns early, so the changed screen size cannot
    // leak into later tests.
    struct ScreenReset {
        ~ScreenReset() { engine::Screen::Reset(); }
    } screenReset;
    Level(RewardType::COIN, 0);
    auto* win = Open();
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->eventAnimator.animatorMenu->CurrentStateName(), "ShowCoinSpin");
    ASSERT_TRUE(win->textReward->GetGameObject()->ActiveInHierarchy());
    // Without this check an empty array would skip the inner loop and the test would pass having
    // compared nothing.
    ASSERT_EQ(win->holderReward->arrayPassItem.size(), 6u);
    using engine::ui::Rect;
    using engine::ui::RectTransform;
    for (const ScreenSize size : {ScreenSize{"1280x720", 1280, 720}, ScreenSize{"960x540", 960, 540},
                                  ScreenSize{"1024x768", 1024, 768}}) {
        SCOPED_TRACE(size.name);
        engine::Screen::SetSize(size.width, size.height);
        // The order matters: the new size first, then a frame, then a forced canvas update, so the
        // rectangles below belong to this size.
        engine->RunFrames(1);
        engine::ui::Canvas::ForceUpdateCanvases();
        const Rect screen{0.0f, 0.0f, float(size.width), float(size.height)};
        // The edges count as inside: at 1280x720 a box ending exactly at x = 1280 passes.
        auto inside = [&](const Rect& r) {
            return r.XMin() >= screen.XMin() && r.YMin() >= screen.YMin() && r.XMax() <= screen.XMax() &&
                   r.YMax() <= screen.YMax();
        };
        const Rect count = RectTransform::Of(win->textReward->GetGameObject())->ScreenRect();
        EXPECT_TRUE(inside(count));
        for (const auto& box : win->holderReward->arrayPassItem) {
            ASSERT_TRUE(box && box->imgOutline);
            ASSERT_TRUE(box->GetGameObject()->ActiveInHierarchy());
            // The highlight is checked apart from its box, since its rectangle may reach further.
            for (const engine::GameObject* shown : {box->GetGameObject(), box->imgOutline->GetGameObject()}) {
                const Rect r = RectTransform::Of(shown)->ScreenRect();
                const Rect overlap = Rect::Intersect(count, r);
                // An overlap without width or height has area 0, so a box that only touches the
                // count passes.
                EXPECT_EQ(overlap.width * overlap.height, 0.0f) << shown->Name();
                EXPECT_TRUE(inside(r)) << shown->Name();
            }
        }
    }
}

} // namespace
