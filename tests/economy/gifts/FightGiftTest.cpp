/*
 * Checks two rewards tied to an ad: the gift offered before a fight and the multiplier on the win
 * screen. A gift panel turns its config row into the reward it will really pay, then asks for an
 * ad, grants, clears the gift flag and starts the fight, either at once or after the reward popup
 * closes. The multiplier item swings an arrow over six segments, and the one under it sets Multi,
 * which the caller reads for the texts and passes back with the payout. Ad outcomes and requests
 * come from lists kept by the shared test base.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/EconomyTestEnv.h"
#include "economy/gifts/FightGiftInfo.h"
#include "economy/gifts/RandomRewardItem.h"
#include "economy/rewards/RewardPopup.h"
#include "engine/data/Template.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;

class FightGiftTest : public EconomyTest {
protected:
    // UpdateUI works out rewardData from the row and from what the player owns, so a test must
    // call Own before it makes the panel.
    FightGiftInfo* MakePanel(const ConfigFightGiftRecord& row) {
        engine::GameObject* holder = engine::GameObject::Create("Holder", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
        engine::GameObject* panel = engine::Template::InstantiateResource("UI/Widgets/Hub/FightGiftInfo", holder);
        auto* info = panel->GetComponent<FightGiftInfo>();
        info->config = row;
        info->UpdateUI();
        return info;
    }
    // A gift for level 3. The first number is a part id, the second the coins paid instead when
    // that part is already owned.
    ConfigFightGiftRecord PartGift(int part, int alternative) {
        return {3, RewardData(RewardType::PART, part), RewardData(RewardType::COIN, alternative)};
    }
    void SetUp() override {
        EconomyTest::SetUp();
        record->SetCanShowFightGift(true);
    }
};

TEST_F(FightGiftTest, TheGiftOfTheNextLevelIsFoundOnlyWhileItMayBeShown) {
    // Progress 2 means level 3 is next, and that level has a gift in the table. At progress 3 the
    // next level is 4, which has none.
    record->SetStoryModeProgress(2);
    const ConfigFightGiftRecord* row = FightGiftInfo::FindGiftForNextLevel();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->level, 3);
    record->SetStoryModeProgress(3);
    EXPECT_EQ(FightGiftInfo::FindGiftForNextLevel(), nullptr);
    record->SetStoryModeProgress(2);
    // Progress is back at 2, where a gift was found above, so this null comes from the flag alone.
    record->SetCanShowFightGift(false);
    EXPECT_EQ(FightGiftInfo::FindGiftForNextLevel(), nullptr);
}

TEST_F(FightGiftTest, AnOwnedPartGivesItsCoinsAtOnceWithoutAPopupAndTheFightStarts) {
    Own(44);
    FightGiftInfo* gift = MakePanel(PartGift(44, 300));
    EXPECT_EQ(gift->rewardData, RewardData(RewardType::COIN, 300));
    EXPECT_TRUE(Shown(gift->holderRewardCoin));
    EXPECT_FALSE(Shown(gift->holderRewardPart));
    const Ledger before = Ledger::Take();
    int fights = 0;
    // The three callbacks are, in order, for starting the fight, for any missed ad, and for one
    // particular kind of miss. The ad is answered within the call, so the results can be checked
    // without running a frame.
    gift->OnRewardGift([&] { ++fights; }, {}, {});
    EXPECT_EQ(fights, 1);
    EXPECT_FALSE(IsOpen(RewardPopup::Identifier));
    // Taking the gift clears the flag that allows it to be shown, which appears here as
    // -fightGift.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(300).Flags({"-fightGift"}));
    const auto tracked = Tracked("FIGHT_GIFT");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["type"], "COIN");
    EXPECT_EQ(adRequests, (std::vector<std::string>{"Menu/EditHeroMenu|Fight Gift"}));
}

TEST_F(FightGiftTest, APartShowsInTheRewardPopupAndTheFightStartsWhenItCloses) {
    FightGiftInfo* gift = MakePanel(PartGift(44, 300));
    EXPECT_TRUE(Shown(gift->holderRewardPart));
    const Ledger before = Ledger::Take();
    int fights = 0;
    gift->OnRewardGift([&] { ++fights; }, {}, {});
    // The part is granted as soon as the ad is done, before the popup closes; only the start of
    // the fight waits for that.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({44}).Flags({"-fightGift"}));
    EXPECT_TRUE(IsOpen(RewardPopup::Identifier));
    EXPECT_EQ(fights, 0);
    LetRewardPopupClose();
    EXPECT_EQ(fights, 1);
}

TEST_F(FightGiftTest, AMissedOrMissingAdGivesNothingAndTheGiftStays) {
    FightGiftInfo* gift = MakePanel(PartGift(44, 300));
    adOutcomes = {GameAds::RewardedOutcome::Closed, GameAds::RewardedOutcome::Unavailable};
    int misses = 0, customMisses = 0, fights = 0;
    const Ledger before = Ledger::Take();
    gift->OnRewardGift([&] { ++fights; }, [&] { ++misses; }, [&] { ++customMisses; });
    // The second call meets the other outcome. Both count as misses, but just one of the two calls
    // the custom callback, hence 2 and 1 below.
    gift->OnRewardGift([&] { ++fights; }, [&] { ++misses; }, [&] { ++customMisses; });
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    EXPECT_EQ(misses, 2);
    EXPECT_EQ(customMisses, 1);
    EXPECT_EQ(fights, 0);
    // A miss leaves the flag set, so the player can try again.
    EXPECT_TRUE(record->canShowFightGift());
}

TEST_F(FightGiftTest, ATapAfterTheGiftWasTakenGivesNothing) {
    Own(44);
    FightGiftInfo* gift = MakePanel(PartGift(44, 300));
    // Empty callbacks are allowed on the success path too.
    gift->OnRewardGift({}, {}, {});
    const Ledger before = Ledger::Take();
    gift->OnRewardGift({}, {}, {});
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    // The second call stops before the ad is requested, so the player is not made to watch one for
    // nothing.
    EXPECT_EQ(adRequests.size(), 1u);
}

TEST_F(FightGiftTest, ABoosterGiftShowsItsKindAndIsGrantedAtOnce) {
    FightGiftInfo* gift = MakePanel({3, RewardData(RewardType::JSBOOST, 2), RewardData()});
    EXPECT_EQ(gift->mBoosterType, BoosterType::JS);
    EXPECT_TRUE(Shown(gift->holderRewardBooster));
    const Ledger before = Ledger::Take();
    gift->OnRewardGift({}, {}, {});
    // Booster takes the kind's index and then the quantity: JS is index 3, and the reward holds 2.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Booster(3, 2).Flags({"-fightGift"}));
}

// ---- the win screen's multiplier ---------------------------------------------------------------------------

class MultiplierTest : public EconomyTest {
protected:
    RandomRewardItem* MakeItem(RewardData reward) {
        engine::GameObject* holder = engine::GameObject::Create("Holder", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
        engine::GameObject* item = engine::Template::InstantiateResource("UI/Widgets/RandomRewardItem", holder);
        auto* r = item->GetComponent<RandomRewardItem>();
        r->SetData(reward);
        return r;
    }
    // Euler angles can come back negative, so they are shifted into 0 to 360: -30 reads as 330.
    float ArrowAngle(RandomRewardItem* r) const {
        float a = r->imgArrow->GetTransform().LocalEulerAngles().z;
        return a < 0 ? a + 360.0f : a;
    }
    // Gives the index of the first selected segment counted from the left, or -1 if none is
    // selected.
    int Lit(RandomRewardItem* r) const {
        for (size_t i = 0; i < r->arrayPassItem.size(); ++i)
            if (r->arrayPassItem[i]->Selected()) return int(i);
        return -1;
    }
};

TEST_F(MultiplierTest, TheArrowAngleSelectsTheSegmentCountedFromTheRight) {
    RandomRewardItem* item = MakeItem(RewardData(RewardType::COIN, 100));
    // Thresholds 30 .. 180 over x2 x3 x4 x5 x4 x3 (left to right).
    struct Case {
        float angle;
        int sector, segment, multi;
    };
    // The sector is the first threshold above the angle, and the segment is 5 minus the sector. At
    // 100 degrees the first threshold above is 120, sector 3, so segment 2 lights and pays x4.
    for (const Case& c : {Case{10, 0, 5, 3}, Case{45, 1, 4, 4}, Case{100, 3, 2, 4}, Case{130, 4, 1, 3}, Case{179, 5, 0, 2}}) {
        EXPECT_EQ(item->SectorOf(c.angle), c.sector) << c.angle;
        item->SelectSector(item->SectorOf(c.angle));
        EXPECT_EQ(Lit(item), c.segment) << c.angle;
        EXPECT_EQ(item->Multi, c.multi) << c.angle;
    }
    EXPECT_EQ(item->SectorOf(180.0f), -1) << "at or past every threshold changes nothing";
}

TEST_F(MultiplierTest, TheArrowSwingsAt150DegreesASecondAndStartsWithSectorZeroChosen) {
    RandomRewardItem* item = MakeItem(RewardData(RewardType::COIN, 100));
    int raised = 0;
    // The event is static and the listener writes to a local variable, so it has to be cleared at
    // the end of the test or a later raise would write to a dead variable.
    RandomRewardItem::EventUpdateRewardText.Add([&] { ++raised; });
    item->UpdateUI();
    EXPECT_TRUE(Shown(item->objSliderBG));
    EXPECT_EQ(item->Multi, 3) << "an ad right away pays the first sector's multiplier";
    EXPECT_EQ(raised, 1);
    RunSeconds(1.0);
    // One second at 150 degrees a second, with 3 degrees allowed for the length of a frame.
    EXPECT_NEAR(ArrowAngle(item), 150.0f, 3.0f);
    // Worked out from the angle actually reached, because 150 is itself a threshold and the arrow
    // may stop on either side of it.
    EXPECT_EQ(item->Multi, item->arrayPassItem[size_t(5 - item->SectorOf(ArrowAngle(item)))]->multiReward);
    item->Pause();
    const float paused = ArrowAngle(item);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(ArrowAngle(item), paused);
    item->Play();
    // Another 75 degrees from about 150 would be 225, so the arrow turns back at 180 and ends near
    // 135.
    RunSeconds(0.5); // past 180 and back
    EXPECT_LT(ArrowAngle(item), 180.0f);
    RandomRewardItem::EventUpdateRewardText.Clear();
}

TEST_F(MultiplierTest, TheAdPathPaysTheCoinsTimesTheMultiplierAndAnythingElseOnce) {
    RandomRewardItem* item = MakeItem(RewardData(RewardType::COIN, 100));
    item->UpdateUI();
    // Chosen after UpdateUI, which selects sector 0 itself. No frame runs before the payout, so
    // the arrow can't move the choice.
    item->SelectSector(4); // x3
    Ledger before = Ledger::Take();
    item->AddRewards("ADS", "Popup/WinPopup", item->Multi, true, {});
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(300));
    LetRewardPopupClose();

    RandomRewardItem* other = MakeItem(RewardData(RewardType::HPBOOST, 1));
    other->UpdateUI();
    EXPECT_FALSE(Shown(other->objSliderBG));
    before = Ledger::Take();
    // The multiplier of 5 is passed on purpose: a booster is still granted once, as only coins are
    // multiplied.
    other->AddRewards("ADS", "Popup/WinPopup", 5, true, {});
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Booster(0, 1));
}

TEST_F(MultiplierTest, TheAmountTextsFollowTheMultiplier) {
    RandomRewardItem* item = MakeItem(RewardData(RewardType::COIN, 120));
    item->UpdateUI();
    item->SelectSector(3); // x4
    engine::GameObject* labels = engine::GameObject::Create("Labels", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
    auto* price = labels->AddComponent<engine::ui::Text>();
    engine::GameObject* x = engine::GameObject::Create("X", labels);
    x->AddComponent<engine::ui::Text>();
    auto* xText = x->AddComponent<KFramework::LocalizedText>();
    xText->SetTerm("TOTAL_HIT");
    item->UpdateAdsAmount(price, xText);
    // Sector 3 is segment 2, x4, and 120 * 4 = 480.
    EXPECT_EQ(price->text, "480");
    // The factor reaches the label as the parameter "value" of its term, so the translated text
    // decides where the number stands.
    EXPECT_EQ(xText->Parameters().front(), (std::pair<std::string, std::string>{"value", "4"}));
    // Both labels are optional, and a screen without them may pass null.
    item->UpdateAdsAmount(nullptr, nullptr);
}

} // namespace
} // namespace economytest
