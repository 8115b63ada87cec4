/*
 * Flies coins from a start point to a coin bar through the real popup, and checks the numbers
 * shown, the events raised and the callbacks run. A flight only displays a reward: the tests
 * credit the balance themselves, or let the reward popup do it, and the bars must end on that
 * balance. The fixture puts 1000 coins on the record and tallies soft currency events, and most
 * tests swap in a small coin table before they push the popup. Flights are then run frame by frame
 * or for a fixed time, so the order of credit, push and ticks decides what is seen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/EconomyTestEnv.h"
#include "economy/coins/MoveCoinPopup.h"
#include "economy/coins/TopBar.h"
#include "economy/rewards/RewardPopup.h"
#include "engine/data/Template.h"

namespace economytest {
namespace {

class MoveCoinPopupTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Credited before the listener below is added, so these coins can't show up in coinEvents
        // and each test starts its tally at zero.
        record->AddSoftCurrency(1000, "test", false);
        mCoinEvents = GameData::EventOnSoftCurrencyChanged.Add([this] { ++coinEvents; });
    }
    // A coin table of records for these amounts, `coins` coins each (lengths as the shipped table).
    static void UseRecords(const std::vector<int>& amounts, int coins) {
        // Edits a copy and then swaps the global pointer, so whoever still holds the former table
        // sees no change.
        auto table = std::make_shared<ConfigMoveCoin>(*ConfigDataManager::configMoveCoin);
        // Taken by value because the records are cleared next, and a reference would dangle. The
        // current table needs at least one record with at least one coin, since front() is called
        // on both lists even when coins is 0.
        const ConfigMoveCoinRecord model = table->records.front();
        table->records.clear();
        for (int a : amounts) {
            ConfigMoveCoinRecord r = model;
            r.targetAmount = a;
            r.listMoveCoinInfo.assign(size_t(coins), model.listMoveCoinInfo.front());
            table->records.push_back(r);
        }
        ConfigDataManager::configMoveCoin = table;
    }
    // The parameters go by position: action, amount, then the start if there is one. Without a
    // start the list simply ends after the amount, and the coins then leave from the middle of the
    // popup. The result is null if the pushed menu is not a MoveCoinPopup.
    MoveCoinPopup* Fly(int amount, KFramework::UIAction action = {}, std::optional<glm::vec3> start = std::nullopt) {
        KFramework::InitParams params{action, amount};
        if (start) params.push_back(*start);
        return dynamic_cast<MoveCoinPopup*>(KFramework::CanvasManager::Push(MoveCoinPopup::Identifier, params));
    }
    // A coin bar on a stand-in screen, shown.
    TopBar* HubBar() {
        engine::GameObject* holder = engine::GameObject::Create("BarHolder", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
        engine::ui::RectTransform::Ensure(holder)->SetSizeDelta({380, 96});
        return engine::Template::InstantiateResource("UI/Widgets/TopBar", holder)->GetComponent<TopBar>();
    }
    int coinEvents = 0;

private:
    // Holds what Add returned for the listener, not a number of events; the tally is coinEvents.
    int mCoinEvents = 0;
};

TEST_F(MoveCoinPopupTest, TheRecordIsTheLastWhoseAmountIsReached) {
    UseRecords({0, 100, 500}, 3);
    struct Case {
        int amount, record;
    };
    // With amounts 0, 100 and 500 the limit is inclusive: 99 stays on record 0, 100 moves to
    // record 1, 499 is still there, and 10000 runs past the last limit and keeps record 2.
    for (const Case& c : {Case{99, 0}, Case{100, 1}, Case{499, 1}, Case{10000, 2}}) {
        MoveCoinPopup* popup = Fly(c.amount);
        ASSERT_NE(popup->configData, nullptr);
        EXPECT_EQ(popup->configData->targetAmount, ConfigDataManager::configMoveCoin->records[size_t(c.record)].targetAmount) << c.amount;
        // Lets the flight finish before the next push, because a push during a flight cuts that
        // flight short, which is a case of its own below.
        RunSeconds(4.0);
    }
}

TEST_F(MoveCoinPopupTest, NothingToFlyClosesAtOnceAndRunsTheAction) {
    int done = 0;
    for (int amount : {0, -5}) {
        Fly(amount, [&] { ++done; });
        EXPECT_FALSE(IsOpen(MoveCoinPopup::Identifier)) << amount;
    }
    UseRecords({0}, 0); // a record without coins flies nothing either
    Fly(300, [&] { ++done; });
    EXPECT_FALSE(IsOpen(MoveCoinPopup::Identifier));
    // Two amounts that are not positive plus one record without coins make three pushes, and the
    // action has run for each although no coin flew.
    EXPECT_EQ(done, 3);
    EXPECT_EQ(coinEvents, 0);
}

TEST_F(MoveCoinPopupTest, TenCoinsRaiseOneCoinEventCountTheBarOnceAndRunTheActionOnce) {
    UseRecords({0}, 10);
    int done = 0;
    MoveCoinPopup* popup = Fly(200, [&] { ++done; });
    ASSERT_TRUE(IsOpen(MoveCoinPopup::Identifier));
    EXPECT_EQ(popup->FlyingCoins(), 10);
    // The balance of 1000 already holds the reward, so the bar has to step back to 1000 - 200 =
    // 800 and count up from there.
    EXPECT_EQ(popup->topBar->textGold->text, "800") << "the popup's bar starts at the balance before the reward";
    // The frame limit turns a popup that stays open into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 600 && IsOpen(MoveCoinPopup::Identifier); ++frame) engine->Tick();
    EXPECT_FALSE(IsOpen(MoveCoinPopup::Identifier));
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(done, 1);
    // Read after the popup has closed, so this relies on the menu object outliving its closing.
    EXPECT_EQ(popup->LandedCoins(), 10);
    // Extra time for anything late: a second call of the action would show here, and the bar can
    // finish counting to 1000.
    RunSeconds(2.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(popup->topBar->amountCurrency(), 1000);
}

TEST_F(MoveCoinPopupTest, CoinsSpringFromTheStartAndEndOnTheCounter) {
    UseRecords({0}, 1);
    const glm::vec3 start{400.0f, 300.0f, 0.0f};
    MoveCoinPopup* popup = Fly(50, {}, start);
    ItemGold* coin = popup->mListItemGold.front().Get();
    // Maps each rect's own origin to the screen, so that a coin and the counter can be compared
    // even though they hang under different parents.
    auto at = [](const ItemGold* c) { return c->rectTransform->LocalToScreen({0, 0}); };
    engine->Tick();
    EXPECT_NEAR(at(coin).x, start.x, 1.0f);
    EXPECT_NEAR(at(coin).y, start.y, 1.0f);
    const glm::vec2 target = popup->targetCoin->LocalToScreen({0, 0});
    bool sawTarget = false;
    for (int frame = 0; frame < 600 && IsOpen(MoveCoinPopup::Identifier); ++frame) {
        engine->Tick();
        // Tested on every frame because the coin may sit on the counter just briefly. The active
        // check keeps a hidden coin that was parked there from passing.
        if (coin->GetGameObject()->ActiveSelf() && glm::distance(at(coin), target) < 2.0f) sawTarget = true;
    }
    EXPECT_TRUE(sawTarget);
    // Without a start the coins spring from the middle of the popup.
    popup = Fly(50);
    engine->Tick();
    const auto rect = popup->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    const glm::vec2 centre = rect->LocalToScreen({0, 0});
    // The coin pointer comes from the first flight; the check holds because the popup flies the
    // same coin object again.
    EXPECT_NEAR(at(coin).x, centre.x, 1.0f);
    EXPECT_NEAR(at(coin).y, centre.y, 1.0f);
}

TEST_F(MoveCoinPopupTest, ASecondPushMidFlightEndsTheFirstFlightAndEachActionRunsOnce) {
    UseRecords({0}, 8);
    TopBar* hubBar = HubBar();
    int first = 0, second = 0;
    Fly(100, [&] { ++first; });
    // Long enough for the flight to be under way, too short for it to have ended by itself.
    RunSeconds(0.05);
    // Passing false credits the coins without raising the event, so the one event expected below
    // comes from the first flight being ended.
    record->AddSoftCurrency(50, "test", false);
    MoveCoinPopup* popup = Fly(50, [&] { ++second; });
    EXPECT_EQ(first, 1) << "the running flight ends, its action runs";
    EXPECT_EQ(coinEvents, 1) << "and the counters are told";
    for (int frame = 0; frame < 600 && IsOpen(MoveCoinPopup::Identifier); ++frame) engine->Tick();
    RunSeconds(2.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(popup->LandedCoins(), 8) << "stale coins never count for the new flight";
    // 1000 + 50: the 100 of the first push was never credited, as Fly touches no balance.
    EXPECT_EQ(hubBar->amountCurrency(), 1050);
    EXPECT_EQ(hubBar->textGold->text, "1050");
    EXPECT_EQ(popup->topBar->amountCurrency(), 1050);
}

// Two coin rewards claimed one after the other (two daily tasks): the second popup starts no flight while the
// first is still landing, and the bars must still reach the balance with both rewards.
TEST_F(MoveCoinPopupTest, ACoinRewardWhileAFlightIsStillLandingBringsTheBarsToTheWholeBalance) {
    UseRecords({0}, 8);
    TopBar* hubBar = HubBar();
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, 150)}, "test", "Popup/DailyTaskPopup", {}, true,
                                     true, true);
    // Stops on the frame of the first event, while other coins of the eight are still in the air.
    // The overlap tested here needs that moment.
    for (int frame = 0; frame < 600 && coinEvents == 0; ++frame) engine->Tick();
    ASSERT_EQ(coinEvents, 1) << "the first coin has landed and told the counters";
    auto* reward = dynamic_cast<RewardPopup*>(KFramework::CanvasManager::IsSpecificUIShown(RewardPopup::Identifier));
    ASSERT_NE(reward, nullptr);
    Tap(reward->buttonContinue);
    for (int frame = 0; frame < 60 && IsOpen(RewardPopup::Identifier); ++frame) engine->Tick();
    ASSERT_TRUE(IsOpen(MoveCoinPopup::Identifier)) << "the first flight is still landing";
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, 100)}, "test", "Popup/DailyTaskPopup", {}, true,
                                     true, true);
    RunSeconds(4.0);
    // 1000 + 150 + 100. The record is checked apart from the bars, so a failure tells a wrong
    // grant from a wrong display.
    EXPECT_EQ(record->GetSoftCurrency(), 1250);
    EXPECT_EQ(hubBar->textGold->text, "1250");
    EXPECT_EQ(hubBar->amountCurrency(), 1250);
}

TEST_F(MoveCoinPopupTest, ThePreparedCoinsGrowToTheLongestList) {
    UseRecords({0}, 40);
    MoveCoinPopup* popup = Fly(10);
    // The list of prepared coins may be longer than the flight, so only a lower bound is checked
    // here, while FlyingCoins must match the record exactly.
    EXPECT_GE(popup->mListItemGold.size(), 40u);
    EXPECT_EQ(popup->FlyingCoins(), 40);
}

TEST_F(MoveCoinPopupTest, TheBarCountsOnlyWhileShownAndJumpsToTheBalanceWhenShown) {
    TopBar* bar = HubBar();
    EXPECT_EQ(bar->textGold->text, "1000");
    bar->GetGameObject()->SetActive(false);
    // Passing true raises the event at once. The bar is inactive and misses it, so its text stays
    // at 1000 until it is shown and reads the balance itself.
    record->AddSoftCurrency(500, "test", true);
    EXPECT_EQ(bar->textGold->text, "1000") << "a hidden bar does not listen";
    bar->GetGameObject()->SetActive(true);
    EXPECT_EQ(bar->textGold->text, "1500");
    record->AddSoftCurrency(100, "test", true);
    EXPECT_TRUE(bar->IsCounting());
    RunSeconds(0.2);
    // After 0.2 seconds the count from 1500 to 1600 must be strictly between its ends, which rules
    // out both a jump and a bar that has not started.
    const int midway = std::stoi(bar->textGold->text);
    EXPECT_GT(midway, 1500);
    EXPECT_LT(midway, 1600);
    RunSeconds(2.0);
    EXPECT_EQ(bar->textGold->text, "1600");
    EXPECT_EQ(bar->amountCurrency(), 1600);
}

TEST_F(MoveCoinPopupTest, ThePlusButtonIsHiddenOnTheFlightsBarWhileTheWinScreenIsOpen) {
    UseRecords({0}, 2);
    MoveCoinPopup* popup = Fly(10);
    EXPECT_TRUE(Shown(popup->topBar->buttonPlus));
    // The first flight must be over before the win screen opens, so that the second push opens the
    // popup afresh and decides about the button again.
    RunSeconds(3.0);
    // A bare screen is enough, since the button depends on a menu being open under this identifier
    // and not on its contents.
    WriteScreen("Popup/WinPopup", R"({"components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],
        "sizeDelta":[0,0]},{"type":"BaseUIMenu","_UILayer":2}]})");
    KFramework::CanvasManager::Push("Popup/WinPopup");
    popup = Fly(10);
    EXPECT_FALSE(Shown(popup->topBar->buttonPlus));
}

} // namespace
} // namespace economytest
