/*
 * Checks the timed main offer: the hub button with its countdown, the pack chosen for the day, the
 * record written when the offer ends and the countdown of an offer panel. RunOffer writes a
 * running offer into the save record, and the widgets read it back when shown and as they tick.
 * The test clock does not move with the frames: a test first moves the clock, then runs just over
 * a second of frames so that the next tick sees the change.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/EconomyTestEnv.h"
#include "economy/offers/HolderLimitedOffer.h"
#include "economy/offers/MainOffer.h"
#include "economy/offers/TimeGroup.h"
#include "economy/shop/ShopPackList.h"
#include "economy/EconomyHubEvents.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"

namespace economytest {
namespace {

class MainOfferTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        daily->CheckReset();
        ShopPackList::LoadIntoCatalogue();
    }
    // The main offer `index` running until `left` from now (local clock).
    void RunOffer(int index, TimeSpan left) {
        // A negative `left` gives an offer that has already ended. The seen flag is cleared, so a
        // test that finds it set knows that the countdown or the ending did it.
        OfferMainSave& save = record->Data().offerMainSave;
        save.index = index;
        save.SetStartTime(MainOffer::LocalNow());
        save.SetEndTime(MainOffer::LocalNow() + left);
        save.isLastChangeShowed = false;
    }
    HolderLimitedOffer* MakeHolder() {
        engine::GameObject* holder = engine::GameObject::Create("Holder", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
        engine::ui::RectTransform::Ensure(holder)->SetSizeDelta({240, 260});
        return engine::Template::InstantiateResource("UI/Widgets/Hub/HolderLimitedOffer", holder)->GetComponent<HolderLimitedOffer>();
    }
    // Builds up from days to seconds, e.g. 1 day 2 h 3 min 4 s: 26 h, 1563 min, 93784 s. A
    // negative second count gives a span below zero.
    static TimeSpan Span(int d, int h, int m, int s) {
        return TimeSpan::FromSeconds(((d * 24.0 + h) * 60.0 + m) * 60.0 + s);
    }
};

TEST_F(MainOfferTest, TheCountdownShowsHoursMinutesAndSecondsOfWhatIsLeft) {
    struct Case {
        TimeSpan left;
        const char* text;
    };
    // Whole days are dropped, not turned into hours: 1 day 02:03:04 reads 02:03:04, not 26:03:04.
    // A span below zero reads as zero.
    for (const Case& c : {Case{Span(1, 2, 3, 4), "02:03:04"}, Case{Span(0, 23, 59, 59), "23:59:59"}, Case{Span(0, 0, 0, 1), "00:00:01"},
                          Case{TimeSpan(0), "00:00:00"}, Case{Span(0, 0, 0, -5), "00:00:00"}})
        EXPECT_EQ(HolderLimitedOffer::ToStr(c.left), c.text);
}

TEST_F(MainOfferTest, TheHubButtonCountsDownOnTheLocalClockAndEndsOnTheTickPastTheEnd) {
    RunOffer(0, Span(1, 2, 3, 4));
    HolderLimitedOffer* holder = MakeHolder();
    holder->Show();
    EXPECT_TRUE(holder->ButtonShown());
    EXPECT_TRUE(Shown(holder->ImgProgressBigBossBG));
    // No frame has run yet, so Show itself writes the first text.
    EXPECT_EQ(holder->textTime->text, "02:03:04");
    holder->Show(); // a second Show replaces the countdown
    EXPECT_TRUE(holder->_CRTick().IsRunning());

    // The clock moved back an hour: more is left.
    AdvanceClockSeconds(-3600);
    // What is left is now 1 day 03:03:04, of which the day is not shown. The label follows the
    // clock only at a tick.
    RunSeconds(1.1);
    EXPECT_EQ(holder->textTime->text, "03:03:04");
    // Another zone: the same time is left (the end is kept with its kind and read in the zone of now).
    engine::Clock::SetFixed(engine::Clock::UtcNowMicros(), -5 * 3600);
    // The UTC instant is kept and only the zone moves, to five hours behind UTC, so subtracting
    // local readings of two zones without converting them would give a wrong rest.
    RunSeconds(1.1);
    EXPECT_EQ(holder->textTime->text, "03:03:04");

    // The end passes by half a second: the tick writes 00:00:00, the timer goes, the end is saved as seen.
    engine::Clock::Advance(int64_t(Span(1, 3, 3, 4).TotalSeconds()) * 1'000'000 + 500'000);
    // Cleared so that the check below proves the end tick itself marks the record as changed. What
    // is left is now minus half a second, which ToStr shows as zero.
    record->SetDataChanged(false);
    RunSeconds(1.1);
    EXPECT_EQ(holder->textTime->text, "00:00:00");
    EXPECT_FALSE(Shown(holder->ImgProgressBigBossBG));
    EXPECT_TRUE(record->Data().offerMainSave.isLastChangeShowed);
    EXPECT_TRUE(record->DataChanged());
    EXPECT_FALSE(holder->_CRTick().IsRunning());
}

TEST_F(MainOfferTest, TheButtonHidesForNoOfferAnEndedOfferAClaimedPackOrAnIndexPastTheTable) {
    HolderLimitedOffer* holder = MakeHolder();
    record->Data().offerMainSave.index = -1;
    holder->Show();
    EXPECT_FALSE(holder->ButtonShown());
    RunOffer(0, Span(0, 0, 0, -1)); // a long absence: the offer ended meanwhile
    holder->Show();
    EXPECT_FALSE(holder->ButtonShown());
    RunOffer(0, Span(0, 5, 0, 0));
    // Five hours are left, so it is the purchase of today's pack that hides the button.
    const ShowOfferInfo* pack = MainOffer::DayPack(ConfigDataManager::configOfferMain->records[0].level);
    ASSERT_NE(pack, nullptr);
    record->PurchasePackage(pack->packageName);
    holder->Show();
    EXPECT_FALSE(holder->ButtonShown());
    RunOffer(int(ConfigDataManager::configOfferMain->records.size()), Span(0, 5, 0, 0));
    holder->Show();
    EXPECT_FALSE(holder->ButtonShown());
}

TEST_F(MainOfferTest, TheButtonShowsTheOffersHeroOrElseItsFirstPart) {
    const auto& mains = ConfigDataManager::configOfferMain->records;
    for (size_t i = 0; i < mains.size(); ++i) {
        RunOffer(int(i), Span(0, 5, 0, 0));
        HolderLimitedOffer* holder = MakeHolder();
        holder->Show();
        const OfferRewardInfoItem* hero = HolderLimitedOffer::GetOfferReward(mains[i].items, OfferRewardType::Char);
        const OfferRewardInfoItem* part = HolderLimitedOffer::GetOfferReward(mains[i].items, OfferRewardType::Part);
        // A hero outranks a part: where an offer has both, only the hero views may show.
        const OfferRewardType kind = hero ? OfferRewardType::Char : OfferRewardType::Part;
        for (const auto& view : holder->holderReward) EXPECT_EQ(Shown(view), view->type == kind) << i;
        if (!hero) {
            ASSERT_NE(part, nullptr) << "a main offer names a hero or a part";
        }
    }
}

TEST_F(MainOfferTest, TheDaysPackFollowsTheOfferDayAndAShortCycleShowsItsLast) {
    const std::string level = ConfigDataManager::configShowOffer->records[0].level;
    const auto& cycle = ConfigDataManager::configShowOffer->records[0].listOfferInfo;
    daily->SetDayOfferPack(-1);
    EXPECT_EQ(MainOffer::DayPack(level), &cycle[0]);
    EXPECT_EQ(daily->dayOfferPack(), 0) << "a negative day becomes 0";
    SetUtc(2024, 6, 2, 1, 0); // the next UTC day
    daily->CheckReset();
    EXPECT_EQ(MainOffer::DayPack(level), &cycle[1]);
    // The same vector as `cycle`. The day is still 1, but with one pack left index 1 is out of
    // range, so the last pack is used.
    auto& shortCycle = ConfigDataManager::configShowOffer->records[0].listOfferInfo;
    shortCycle.resize(1);
    EXPECT_EQ(MainOffer::DayPack(level), &shortCycle[0]);
    EXPECT_EQ(MainOffer::DayPack("no such level"), nullptr);
}

TEST_F(MainOfferTest, EndingTheOfferStoresLocalNowLessADayAsALocalDate) {
    RunOffer(2, Span(0, 5, 0, 0));
    int ended = 0;
    // The handler holds a reference to the local counter, so it has to be removed before the test
    // returns.
    EconomyHubEvents::MainOfferEnded.Add([&] { ++ended; });
    record->SetStoryModeProgress(7);
    MainOffer::EndMainOffer();
    const OfferMainSave& save = record->Data().offerMainSave;
    EXPECT_EQ(save.boughtList, (std::vector<int>{2}));
    EXPECT_EQ(save.level, 7);
    EXPECT_TRUE(save.isLastChangeShowed);
    EXPECT_TRUE(save.needChangeOffer);
    EXPECT_EQ(save.countShow, 0);
    EXPECT_EQ(save.endTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(save.endTime(), MainOffer::LocalNow().AddDays(-1));
    EXPECT_EQ(save.startTime(), save.endTime());
    EXPECT_EQ(ended, 1);
    EconomyHubEvents::ResetForTests();
}

TEST_F(MainOfferTest, APanelCountdownSwitchesToItsLastChanceLookAtTheEnd) {
    RunOffer(0, Span(0, 0, 0, 2));
    engine::GameObject* host = engine::GameObject::Create("Host", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
    auto* group = host->AddComponent<TimeGroup>();
    engine::GameObject::Create("Countdown", host);
    engine::GameObject::Create("LastChance", host);
    auto* label = engine::GameObject::Create("Text", host)->AddComponent<engine::ui::Text>();
    group->textCountdown = label;
    // The coroutine runs up to its first wait inside StartCoroutine, so the label is filled before
    // any frame.
    group->StartCoroutine(group->CRTick());
    EXPECT_EQ(label->text, "00:00:02");
    EXPECT_FALSE(group->LastChance());
    AdvanceClockSeconds(3);
    RunSeconds(1.1);
    EXPECT_TRUE(group->LastChance());
    // Children are in creation order: 0 is the countdown, 1 the last-chance look.
    EXPECT_FALSE(host->Children()[0]->ActiveSelf());
    EXPECT_TRUE(host->Children()[1]->ActiveSelf());
    EXPECT_TRUE(record->Data().offerMainSave.isLastChangeShowed);
}

} // namespace
} // namespace economytest
