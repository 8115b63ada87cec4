// The booster popup over the real booster table and daily-reward manager.
#include <gtest/gtest.h>

#include <map>

#include "economy/DailyRewardManager.h"
#include "engine/core/Random.h"
#include "screens/battle/BattleScreenTestEnv.h"
#include "screens/battle/BoosterPopup.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"
#include "support/HeldEvents.h"

using namespace battletest;

namespace {

// The seed makes the 3000 draws repeatable. A weight of two to one puts about 2000 of them on
// index 0, and the 0.04 tolerance accepts roughly 1880 to 2120, so an even split (1500) fails.
TEST(BoosterStrengthDraw, TheFirstStrengthIsTwiceAsLikelyAndAnEmptyListGivesZero) {
    engine::Random random;
    random.Seed(5);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[BoosterPopup::DrawStrengthIndex(2, random)];
    // Checked before seen[0] is read, because operator[] on a map would insert a missing key and
    // hide that the index was never drawn.
    ASSERT_EQ(seen.size(), 2u) << "only indices 0 and 1";
    EXPECT_NEAR(seen[0] / 3000.0, 2.0 / 3.0, 0.04);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(BoosterPopup::DrawStrengthIndex(1, random), 0);
    engine::LogCapture log;
    EXPECT_EQ(BoosterPopup::DrawStrengthIndex(0, random), 0);
    EXPECT_TRUE(log.Contains("has no strengths"));
}

// Runs the tests against the real booster popup with scripted ads, either pushed directly through
// OpenPopup or opened by the battle itself.
class BoosterPopupTest : public BattleScreenTest {
protected:
    // The base SetUp asks this before it writes each probe, so the booster popup alone is spared
    // and the other screens on its lists stay probes.
    bool keepReal(const std::string& id) const override { return id == GlobalInfo::UIBoosterPopup; }
    void SetUp() override {
        BattleScreenTest::SetUp();
        daily = engine::GameObject::Create("[Daily]")->AddComponent<DailyRewardManager>();
        daily->SetData("");
        // Each ad request is answered at once as watched and its location recorded, so the size of
        // ads is the number of ads asked for.
        GameAds::SetRewardedScript([this](const std::string& location, const std::string&) {
            ads.push_back(location);
            return GameAds::RewardedOutcome::Watched;
        });
    }
    // Passes the counting callback as element 0 of the init parameters and runs 20 frames before a
    // test touches the cards. The result is null if the pushed screen is not a BoosterPopup, so
    // callers assert on it first.
    BoosterPopup* OpenPopup() {
        KFramework::UIAction done = [this] { ++callbacks; };
        auto* p = dynamic_cast<BoosterPopup*>(KFramework::CanvasManager::Push(GlobalInfo::UIBoosterPopup, KFramework::InitParams{done}));
        Frames(20);
        return p;
    }
    // Keeps the order of mListBooster, so index 0 is the first active card there. The pointers are
    // borrowed from the popup and must not be used once it is gone.
    std::vector<BoosterItem*> Shown(BoosterPopup& p) const {
        std::vector<BoosterItem*> out;
        for (const auto& c : p.mListBooster)
            if (c && c->GetGameObject()->ActiveSelf()) out.push_back(c.Get());
        return out;
    }
    // Returns the label's localisation term, not translated text, and an empty string for a card
    // without a label.
    static std::string Caption(const BoosterItem& c) { return c.textClaim ? c.textClaim->term : ""; }

    DailyRewardManager* daily = nullptr;
    std::vector<std::string> ads;
    int callbacks = 0;
};

TEST_F(BoosterPopupTest, ThreeOfTheFourCardsAreOfferedInTheThreeSlotsAndTheHpCardLeadsWithItsStrength) {
    BoosterPopup* p = OpenPopup();
    ASSERT_NE(p, nullptr);
    const auto shown = Shown(*p);
    ASSERT_EQ(shown.size(), 3u);
    // The n-th active card must sit under the n-th slot, which ties the order of mListBooster to
    // the order of the slots.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->GetGameObject()->Parent(), p->arrayParentBooster[i]->GetGameObject());
    // Walks the whole list rather than the shown cards, since the HP card may be the one left out
    // of the three.
    for (const auto& c : p->mListBooster)
        if (c->Type() == BoosterType::HP) {
            c->UpdateUI(); // refreshed as when it is offered
            // "{[value]}% more health": the drawn strength leads the text.
            EXPECT_EQ(c->textContentBooster->term, "BOOSTER_HP");
            // Adding 0.5 before the cast rounds to the nearest whole percent: a product of 14.9999
            // would truncate to 14, but 15.4999 gives 15.
            const std::string percent = std::to_string(static_cast<int>(GlobalInfo::percentBoosterHp * 100.0f + 0.5f));
            EXPECT_EQ(Param(*c->textContentBooster, "value"), percent);
        }
}

TEST_F(BoosterPopupTest, TheFirstBoosterIsFreeAndAfterItEachShowsUseWithStockOrFreeWithTheAdIcon) {
    // All four types are stocked because the test does not fix which three are offered. With 2 of
    // each, the free take must leave 2 and the next take must leave 1.
    daily->AddBooster(static_cast<int>(BoosterType::MP), 2);
    daily->AddBooster(static_cast<int>(BoosterType::HP), 2);
    daily->AddBooster(static_cast<int>(BoosterType::DMG), 2);
    daily->AddBooster(static_cast<int>(BoosterType::JS), 2);
    BoosterPopup* p = OpenPopup();
    ASSERT_NE(p, nullptr);
    auto shown = Shown(*p);
    const int first = static_cast<int>(shown[0]->Type());
    shown[0]->buttonBooster->Press();
    EXPECT_TRUE(daily->GetStatusBooster(first));
    EXPECT_EQ(daily->GetBoosterCount(first), 2) << "the free offer takes none from stock";
    EXPECT_TRUE(ads.empty());
    EXPECT_TRUE(shown[0]->imgTickDone->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Caption(*shown[1]), "Use");
    const int second = static_cast<int>(shown[1]->Type());
    shown[1]->buttonBooster->Press();
    EXPECT_EQ(daily->GetBoosterCount(second), 1) << "now from stock";
    EXPECT_TRUE(ads.empty());
}

// No stock is added here, so after the free card the other two presses must each cost one ad,
// giving two in all.
TEST_F(BoosterPopupTest, WithNoStockAfterTheFreeOfferAnAdPaysAndTakingAllThreeClosesItOnceAfterASecondAndAHalf) {
    BoosterPopup* p = OpenPopup();
    ASSERT_NE(p, nullptr);
    auto shown = Shown(*p);
    shown[0]->buttonBooster->Press(); // free
    EXPECT_EQ(Caption(*shown[1]), "Free");
    EXPECT_TRUE(shown[1]->imgAds->GetGameObject()->ActiveSelf());
    shown[1]->buttonBooster->Press();
    shown[2]->buttonBooster->Press();
    EXPECT_EQ(ads.size(), 2u);
    EXPECT_FALSE(p->buttonContinue->GetGameObject()->ActiveSelf());
    // At 60 frames a second this is 1.0 s of the 1.5 s delay, so the callback must still be
    // waiting.
    Frames(60); // a second into the auto-close
    EXPECT_EQ(callbacks, 0);
    // Closing by hand while the auto-close is pending is the risky case: both paths could run the
    // callback.
    p->HandleSafeChoice(); // the back key
    // Two more seconds outlast the remaining half second, so a second close would show up here as
    // a count of 2.
    Frames(120);
    EXPECT_EQ(callbacks, 1) << "one close per opening";
    EXPECT_EQ(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBoosterPopup), nullptr);
}

TEST_F(BoosterPopupTest, ATakenCardShowsItsFrameAndTheOthersHighlightThroughTheirAnimatorTracks) {
    BoosterPopup* p = OpenPopup();
    ASSERT_NE(p, nullptr);
    auto shown = Shown(*p);
    ASSERT_EQ(shown.size(), 3u);
    // Looks a child up by name. The null checks below come first because the later lines
    // dereference the result directly.
    auto part = [](BoosterItem* card, const char* name) { return card->GetGameObject()->Find(name); };
    for (BoosterItem* card : shown) {
        ASSERT_NE(part(card, "Glow"), nullptr);
        ASSERT_NE(part(card, "Taken"), nullptr);
        EXPECT_EQ(card->AnimState(), BoosterItem::AnimDefault);
        EXPECT_FALSE(part(card, "Glow")->ActiveSelf());
        EXPECT_FALSE(part(card, "Taken")->ActiveSelf());
    }
    shown[0]->buttonBooster->Press();
    Frames(12); // 0.2 s: the highlight's peak
    EXPECT_EQ(shown[0]->AnimState(), BoosterItem::AnimShow);
    EXPECT_TRUE(part(shown[0], "Taken")->ActiveSelf());
    EXPECT_FALSE(part(shown[0], "Glow")->ActiveSelf());
    // Taking one card changes the two others as well: they highlight, and at the peak they are
    // scaled to 1.08.
    for (BoosterItem* card : {shown[1], shown[2]}) {
        EXPECT_EQ(card->AnimState(), BoosterItem::AnimHighlight);
        EXPECT_TRUE(part(card, "Glow")->ActiveSelf());
        EXPECT_FALSE(part(card, "Taken")->ActiveSelf());
        EXPECT_NEAR(card->GetGameObject()->GetTransform().LocalScale().x, 1.08f, 1e-3f);
    }
    // 42 frames, or 0.7 s, have now passed since the press, so the scale must be back at 1 while
    // the glow remains.
    Frames(30); // past the highlight's end: it settles and its glow stays
    for (BoosterItem* card : {shown[1], shown[2]}) {
        EXPECT_NEAR(card->GetGameObject()->GetTransform().LocalScale().x, 1.0f, 1e-4f);
        EXPECT_TRUE(part(card, "Glow")->ActiveSelf());
    }
    shown[1]->buttonBooster->Press();
    Frames(2);
    EXPECT_FALSE(part(shown[1], "Glow")->ActiveSelf()) << "taken: the glow goes, the frame comes";
    EXPECT_TRUE(part(shown[1], "Taken")->ActiveSelf());
}

TEST_F(BoosterPopupTest, TheBattleListsTheBoostersSwitchedOnInTypeOrder) {
    OrdinaryRun();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Until([] { return KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBoosterPopup) != nullptr; }, 60));
    // Switched on with JS before HP, the reverse of the expected list, so the result can only
    // match if the battle orders by type and not by when each was taken. It also shows that the
    // battle reads the states after the popup has opened.
    daily->SetStatusBooster(static_cast<int>(BoosterType::JS));
    daily->SetStatusBooster(static_cast<int>(BoosterType::HP));
    auto* p = dynamic_cast<BoosterPopup*>(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBoosterPopup));
    p->buttonContinue->Press();
    ASSERT_TRUE(UntilLive());
    EXPECT_EQ(BattleMenu::listBoosterType, (std::vector<BoosterType>{BoosterType::HP, BoosterType::JS}));
}

TEST_F(BoosterPopupTest, TheBackKeyInTheAutoCloseStartsTheFightOnceAndTracksEachBoosterOnce) {
    kftest::SilenceCloud(*engine); // events stay held, so the test reads them
    // The tracker is created before the battle opens, so it is there when the fight start sends
    // its events.
    engine::GameObject::Create("Tracking")->AddComponent<GameTracking>();
    OrdinaryRun();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Until([] { return KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBoosterPopup) != nullptr; }, 60));
    auto* p = dynamic_cast<BoosterPopup*>(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBoosterPopup));
    ASSERT_NE(p, nullptr);
    Frames(20);
    // Taking all three cards is what starts the auto-close that the back key then interrupts.
    for (BoosterItem* card : Shown(*p)) card->buttonBooster->Press(); // free, then two paid by ads
    Frames(60); // a second into the auto-close
    p->HandleSafeChoice(); // the back key
    ASSERT_TRUE(UntilLive());
    // With the 60 frames above, at least 100 have run since the last press, more than the 90 of
    // the auto-close, so a second fight start would already have sent its events.
    Frames(40); // the auto-close's time has passed too
    std::map<std::string, std::vector<std::string>> tracked;
    // rfind with position 0 matches only at the start of the name. Values are grouped by event
    // name, so a booster tracked twice gets two entries instead of overwriting the first.
    for (const kftest::HeldEvent& e : kftest::HeldEvents())
        if (e.name.rfind("POWER_BOOST_", 0) == 0) tracked[e.name].push_back(e.Text("value"));
    ASSERT_EQ(tracked.size(), 4u) << "one event for each of the four boosters";
    int on = 0;
    for (const auto& [name, values] : tracked) {
        EXPECT_EQ(values.size(), 1u) << name << ": the fight started once";
        // The comparison adds 1 for a booster reported as on and 0 otherwise. front() is valid
        // because a name enters the map only together with a value.
        on += values.front() == "1";
    }
    EXPECT_EQ(on, 3) << "the three taken boosters are on, the one left out is off";
    EXPECT_EQ(BattleMenu::listBoosterType.size(), 3u);
}

} // namespace
