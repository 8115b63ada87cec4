/*
 * Drives the hub's main offer check through the situations a saved offer period can be in: not
 * begun, running, ended, seen, bought or claimed. The fixture installs small offer tables and an
 * empty saved record, a case shapes that record with Period, and Rotate sets the story progress
 * and runs the check once. Results are read from three places: the saved offer record, the hub's
 * _isShowOfferPopup and the data-changed flag. Start times are compared for equality with
 * DateTime::Now(), so the clock must stand still between the check and the expectation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HubTestEnv.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "support/CaseNames.h"

using namespace hubtest;

namespace {

using kftest::operator<<;

// The offer levels and main offers are set by each case; the hub's rotation then runs once.
class MainOfferRotationTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Ten offer levels: level 8 shows REWARD_000, level 9 none.
        auto levels = std::make_shared<ConfigOffer>();
        for (int i = 0; i < 10; ++i) {
            LevelOfferInfo row;
            row.level = std::to_string(i);
            // The cases land on levels 7, 8 and 9 of this table. With ten rows a progress of 18
            // reads as level 8.
            row.popupType = i == 8 ? PopupType::REWARD_000 : (i == 9 ? PopupType::NONE : PopupType::REWARD_1);
            levels->records.push_back(row);
        }
        ConfigDataManager::configOffer = levels;
        auto main = std::make_shared<ConfigOffer>();
        for (int i = 0; i < 3; ++i) {
            LevelOfferInfo row;
            row.level = "main" + std::to_string(i);
            // One day, so a period begun 1 hour ago is still running and one begun 48 hours ago
            // has ended.
            row.duration = "1.00:00:00";
            main->records.push_back(row);
        }
        ConfigDataManager::configOfferMain = main;
        // A fresh record has index -1, meaning that no period has begun.
        data->Data().offerMainSave = OfferMainSave{};
        // The hub has already been opened by the boot, so the flag is cleared to make a later true
        // come from the case's own check.
        hub->_isShowOfferPopup = false;
    }
    OfferMainSave& Offer() { return data->Data().offerMainSave; }
    // A period that started `hoursAgo` hours ago at `level`, seen or not.
    void Period(int index, double hoursAgo, int level, bool seen) {
        // countShow, boughtList and needChangeOffer are not written here. They keep what the case
        // or an earlier check left, so a case that depends on them sets them itself.
        Offer().index = index;
        Offer().SetStartTime(DateTime::Now() - TimeSpan::FromHours(hoursAgo));
        Offer().level = level;
        Offer().isLastChangeShowed = seen;
    }
    void Rotate(int progress) {
        data->SetStoryModeProgress(progress);
        // Cleared after the progress is set, so that a changed flag seen later can come only from
        // the check and not from this setup.
        data->SetDataChanged(false);
        hub->CheckShowOfferPopup();
    }
};

TEST_F(MainOfferRotationTest, BelowOfferLevelEightNothingHappens) {
    Rotate(7);
    EXPECT_EQ(Offer().index, -1);
    EXPECT_FALSE(data->DataChanged());
    // The level is the progress modulo the offer levels: 17 is level 7.
    Rotate(17);
    EXPECT_EQ(Offer().index, -1);
}

TEST_F(MainOfferRotationTest, TheFirstPeriodStartsAtTheFirstOfferAndShowsOnAShowingLevel) {
    Rotate(8);
    EXPECT_EQ(Offer().index, 0);
    EXPECT_EQ(Offer().level, 8);
    EXPECT_EQ(Offer().startTime(), DateTime::Now());
    // The end is the start plus the offer's own duration, here 1.00:00:00.
    EXPECT_EQ(Offer().endTime(), DateTime::Now() + TimeSpan::FromDays(1));
    EXPECT_TRUE(hub->_isShowOfferPopup);
    // A running, unseen offer saves nothing.
    EXPECT_FALSE(data->DataChanged());
}

TEST_F(MainOfferRotationTest, ARunningOfferAlreadyShownOnceWaitsForItsEnd) {
    Period(0, 1, 8, false);
    // Level 8 would show the offer and the period is unseen, so this count is what holds the popup
    // back.
    Offer().countShow = 1;
    Rotate(8);
    EXPECT_FALSE(hub->_isShowOfferPopup);
    EXPECT_EQ(Offer().index, 0);
}

struct RunningSeenCase {
    const char* name;
    int periodLevel;
    // The raw story progress, which the check reduces modulo the ten offer levels.
    int progress;
    int expectedIndex;
    bool shown;
};

class MainOfferRunningSeenTest : public MainOfferRotationTest, public ::testing::WithParamInterface<RunningSeenCase> {};

TEST_P(MainOfferRunningSeenTest, ASeenRunningOfferMovesOnThreeLevelsLater) {
    Period(0, 1, GetParam().periodLevel, true);
    // Starts at 2 so that the reset to 0 on a new period can be told from a count that was never
    // touched.
    Offer().countShow = 2;
    Rotate(GetParam().progress);
    EXPECT_EQ(Offer().index, GetParam().expectedIndex);
    EXPECT_EQ(hub->_isShowOfferPopup, GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(Offer().countShow, 0);
        EXPECT_FALSE(Offer().isLastChangeShowed);
        EXPECT_EQ(Offer().startTime(), DateTime::Now());
        EXPECT_TRUE(data->DataChanged());
    }
}

// The gap is the present level minus the level the period began at: 8 - 6 = 2 stays on offer 0, 8
// - 5 = 3 moves to offer 1. Progress 18 is level 8 again, so it also gives 3.
INSTANTIATE_TEST_SUITE_P(Levels, MainOfferRunningSeenTest,
                         ::testing::Values(RunningSeenCase{"TwoLevelsOn", 6, 8, 0, false},
                                           RunningSeenCase{"ThreeLevelsOn", 5, 8, 1, true},
                                           RunningSeenCase{"ThreeLevelsOnInTheNextRound", 5, 18, 1, true}),
                         kftest::CaseName());

TEST_F(MainOfferRotationTest, AnEndedSeenOfferMovesOnOnlyThreeLevelsLater) {
    // Level 9 with the period begun at 8: too early; it saves and waits.
    Period(0, 48, 8, true);
    Rotate(9);
    EXPECT_EQ(Offer().index, 0);
    EXPECT_TRUE(data->DataChanged());
    // A period begun at level 5 (L 9 - 5 = 4): the next offer starts now.
    Period(0, 48, 5, true);
    Rotate(9);
    EXPECT_EQ(Offer().index, 1);
    // The new period records level 9 although that level shows no popup; the next gap is counted
    // from there.
    EXPECT_EQ(Offer().level, 9);
    EXPECT_EQ(Offer().startTime(), DateTime::Now());
    EXPECT_FALSE(Offer().needChangeOffer);
    EXPECT_TRUE(data->DataChanged());
}

TEST_F(MainOfferRotationTest, AnEndedUnseenOfferIsShownAgainUnlessItsLevelShowsNone) {
    Period(0, 48, 5, false);
    Rotate(9); // level 9: NONE
    EXPECT_FALSE(hub->_isShowOfferPopup);
    EXPECT_TRUE(data->DataChanged());
    EXPECT_EQ(Offer().countShow, 0);
    // The period is built again because the first check may have changed the record. Level 8 then
    // shows the same offer: index stays 0, while the level goes from 5 to 8 and the count from 0
    // to 1.
    Period(0, 48, 5, false);
    Rotate(8);
    EXPECT_TRUE(hub->_isShowOfferPopup);
    EXPECT_EQ(Offer().level, 8);
    EXPECT_EQ(Offer().countShow, 1);
    EXPECT_EQ(Offer().index, 0);
}

TEST_F(MainOfferRotationTest, ABoughtOfferIsPassedWhenTheRotationWraps) {
    Period(2, 48, 5, true);
    // From index 2 the next of three offers wraps to 0. That one is bought, so the rotation goes
    // on to 1.
    Offer().boughtList = {0};
    Rotate(9);
    EXPECT_EQ(Offer().index, 1);
}

TEST_F(MainOfferRotationTest, WhenEveryOfferWasBoughtTheRotationStandsStill) {
    Period(2, 48, 5, true);
    // The gap 9 - 5 = 4 would allow a move, but the search finds no unbought offer, so the index
    // stays and nothing is saved.
    Offer().boughtList = {0, 1, 2};
    Rotate(9);
    EXPECT_EQ(Offer().index, 2);
    EXPECT_FALSE(data->DataChanged());
    EXPECT_FALSE(hub->_isShowOfferPopup);
}

TEST_F(MainOfferRotationTest, AClaimedPackMovesTheRotationOnAfterTheEnd) {
    Period(0, 48, 5, false);
    // An ended, unseen offer would otherwise keep its index. This flag forces the move and is
    // cleared by it, so one claim moves the rotation once.
    Offer().needChangeOffer = true;
    Rotate(9);
    EXPECT_EQ(Offer().index, 1);
    EXPECT_FALSE(Offer().needChangeOffer);
}

TEST_F(MainOfferRotationTest, ADurationThatIsNotATimeSpanCountsAsNoneAndSaysSo) {
    ConfigDataManager::configOfferMain->records[0].duration = "three days";
    // The capture must exist before the check runs, as the message is logged while the duration is
    // read.
    engine::LogCapture log;
    Rotate(8);
    EXPECT_EQ(Offer().endTime(), Offer().startTime());
    EXPECT_TRUE(log.Contains("is not days.hours:minutes:seconds"));
}

TEST_F(MainOfferRotationTest, AnEmptyOfferLevelTableReadsAsNone) {
    // A modulo by zero rows is undefined, so the check must not divide here. Progress 12 stays 12
    // and a level with no row reads as NONE.
    ConfigDataManager::configOffer = std::make_shared<ConfigOffer>();
    // Without levels the level is the progress itself.
    Period(0, 48, 9, false);
    Rotate(12);
    EXPECT_FALSE(hub->_isShowOfferPopup);
}

} // namespace
