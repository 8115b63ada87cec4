/*
 * Tests the rules behind the result screens as plain functions, without opening a screen. A
 * StoryBook holds the values a result may change, and a StoryContext supplies the clock, the
 * tables and the kind of fight. A test fills a book, applies a win, a skip or a give-up, and reads
 * back the counters and hub flags. Wins fall into three cases: A for a big boss, B for a story
 * level and C for a big boss won with its event off. Further tables cover the menu to return to,
 * the part bar, the win popup's state, the prices and the countdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBattlePassNew.h"
#include "data/tables/ConfigFightGift.h"
#include "framework/time/DateTime.h"
#include "framework/time/TimeSpan.h"
#include "screens/results/StoryResults.h"
#include "support/CaseNames.h"

namespace {

using kftest::operator<<;
using SR = StoryResults;

// A fixed UTC moment in place of the real clock, so the start and end of a season can be compared
// exactly.
const int64_t kNow = DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc).ToFileTimeUtc();

// The amount comes last and the boss type before the unlock type, which differs from the order in
// ResultsTest::Level.
ConfigShowNpcOnMatchRecord Level(RewardType reward, eBossType boss = eBossType::None,
                                 eUnlockType unlock = eUnlockType::None, int amount = 0) {
    ConfigShowNpcOnMatchRecord r;
    r.reward = RewardData(reward, amount);
    r.bossType = boss;
    r.unlockType = unlock;
    return r;
}

// Owns the tables that Ctx points to, so a Tables object has to outlive the contexts it hands out.
struct Tables {
    ConfigBattlePassNew pass;
    ConfigFightGift gifts;
    Tables() {
        for (int id = 0; id < 4; ++id) {
            ConfigBattlePassNewRecord r;
            r.id = id;
            r.limitTime = std::to_string(id + 1) + ":" + std::to_string(id * 2); // season id: id+1 days, 2*id hours
            pass.records.push_back(r);
        }
        // The gift flag looks one level ahead: winning level 3 raises it for the gift at level 4,
        // and winning level 14 for the one at level 15.
        for (int level : {4, 15}) {
            ConfigFightGiftRecord g;
            g.level = level;
            gifts.records.push_back(g);
        }
    }
    // Three bosses make 2 the last valid boss index. Tutorial step 6 is far enough for the pack
    // popup, while step 5 is not.
    StoryContext Ctx(bool bigBoss = false) const {
        StoryContext c;
        c.bigBossFight = bigBoss;
        c.bigBossCount = 3;
        c.stepTutorialEditHero = 6;
        c.nowFileTime = kNow;
        c.battlePass = &pass;
        c.fightGift = &gifts;
        return c;
    }
};

// ---- case B: what a story win raises, by the level won ----

struct StoryWinCase {
    std::string name;
    // Counts the levels already won, so the win of level 3 starts from 2.
    int progressBefore;
    bool difficult, dailyTask, bpOn, bigBossOn, fightGift, iap;
};

class StoryWin : public testing::TestWithParam<StoryWinCase> {};

// The run counters start at 2 wins and 3 losses to show both effects of a win: the first goes to 3
// and the second back to 0.
TEST_P(StoryWin, RaisesTheHubFlagsOfTheLevelWon) {
    const auto& c = GetParam();
    Tables t;
    StoryBook b;
    b.storyProgress = c.progressBefore;
    b.winCounter = 2;
    b.loseCounter = 3;
    // ApplyWin both changes the book and reports which case it took.
    EXPECT_EQ(SR::ApplyWin(b, t.Ctx()), SR::WinCase::B);
    EXPECT_EQ(b.storyProgress, c.progressBefore + 1);
    EXPECT_EQ(b.winRecord, 1);
    EXPECT_EQ(b.winCounter, 3);
    EXPECT_EQ(b.loseCounter, 0);
    EXPECT_EQ(b.needShowDifficultPopup, c.difficult);
    EXPECT_EQ(b.canShowInitDailyTask, c.dailyTask);
    EXPECT_EQ(b.isEnableEventBP_New, c.bpOn);
    EXPECT_EQ(b.canShowBP_New, c.bpOn);
    EXPECT_EQ(b.enableEventBigBoss, c.bigBossOn);
    EXPECT_EQ(b.canShowFightGift, c.fightGift);
    EXPECT_EQ(b.canShowPopupIAP, c.iap);
    EXPECT_TRUE(b.trackReachBattlePass);
}

// The rows sit where a flag changes: the big-boss event is on from progress 2, the difficulty
// popup comes at 3, the battle pass at 9, the packs at 12 and the daily tasks at 14. The
// difficulty flag is down again in the later rows, as it belongs to that one win.
INSTANTIATE_TEST_SUITE_P(
    Levels, StoryWin,
    testing::Values(StoryWinCase{"L1", 0, false, false, false, false, false, false},
                    StoryWinCase{"L2_BigBossEventOn", 1, false, false, false, true, false, false},
                    StoryWinCase{"L3_DifficultyAndGiftAhead", 2, true, false, false, true, true, false},
                    StoryWinCase{"L9_BattlePassOn", 8, false, false, true, true, false, false},
                    StoryWinCase{"L12_PackPopup", 11, false, false, true, true, false, true},
                    StoryWinCase{"L14_DailyTasksAndGift", 13, false, true, true, true, true, true}),
    kftest::CaseName());

TEST(StoryResults, PackPopupFollowsTheEditorTutorialFromLevel12) {
    Tables t;
    StoryContext ctx = t.Ctx();
    ctx.stepTutorialEditHero = 5;
    StoryBook b;
    b.storyProgress = 11;
    // The flag starts raised, so the test shows that a win writes it either way: with the tutorial
    // unfinished it is lowered and not left as it was.
    b.canShowPopupIAP = true;
    SR::ApplyWin(b, ctx);
    EXPECT_FALSE(b.canShowPopupIAP);
}

// ---- the back menu ----

struct BackCase {
    std::string name;
    int progressAfter;
    bool bpOn, grandClaimed;
    eBossType boss;
    bool bigBossFight;
    // An index that moved means that another boss follows. Equal values in a big-boss fight mean
    // that the last one was beaten.
    int indexBefore, indexAfter;
    std::string menu;
    bool backup;
};

class BackMenuTable : public testing::TestWithParam<BackCase> {};

// The book describes the state after the win, so the boss index from before it has to be passed
// separately.
TEST_P(BackMenuTable, ChoosesTheHubOrTheBattlePass) {
    const auto& c = GetParam();
    Tables t;
    StoryBook after;
    after.storyProgress = c.progressAfter;
    after.isEnableEventBP_New = c.bpOn;
    after.isClaimedGrandRewardBP = c.grandClaimed;
    after.enableEventBigBoss = true;
    after.indexBigBoss = c.indexAfter;
    ConfigShowNpcOnMatchRecord level = Level(RewardType::COIN, c.boss);
    const auto back = SR::BackMenuAfterWin(after, t.Ctx(c.bigBossFight), &level, c.indexBefore);
    EXPECT_EQ(back.menu, c.menu);
    EXPECT_EQ(back.backupBigBossIndex, c.backup);
}

const std::string kHub = GlobalInfo::UIEditHeroMenu;
const std::string kPass = GlobalInfo::UIBattlePassMenu;

// Progress 9 leads to the battle pass even with its grand reward claimed. Later, a boss level
// leads there only while that reward is unclaimed. A beaten big boss leads there when its index
// moved on, which also asks for the old index to be backed up. With the pass off or the progress
// below 9 the hub is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackMenuTable,
    testing::Values(BackCase{"Progress9", 9, true, true, eBossType::None, false, 0, 0, kPass, false},
                    BackCase{"Progress8", 8, true, false, eBossType::Boss, false, 0, 0, kHub, false},
                    BackCase{"BossLevelUnclaimed", 12, true, false, eBossType::Boss, false, 0, 0, kPass, false},
                    BackCase{"BossLevelClaimed", 12, true, true, eBossType::Boss, false, 0, 0, kHub, false},
                    BackCase{"WarningLevel", 12, true, false, eBossType::Warning, false, 0, 0, kHub, false},
                    BackCase{"BattlePassOff", 12, false, false, eBossType::Boss, false, 0, 0, kHub, false},
                    BackCase{"BigBossBeaten", 12, true, true, eBossType::None, true, 0, 1, kPass, true},
                    BackCase{"LastBigBossBeaten", 12, true, true, eBossType::None, true, 2, 2, kHub, false},
                    BackCase{"BigBossBelow9", 8, true, true, eBossType::None, true, 0, 1, kHub, false}),
    kftest::CaseName());

// ---- the big-boss period ----

TEST(StoryResults, PeriodFiveUntilTheFirstBossThenTen) {
    Tables t;
    StoryBook b;
    b.storyProgress = 1;
    b.enableEventBigBoss = true;
    // Wins are counted only while this is on. It goes off when a boss is ready and comes back once
    // that boss is beaten.
    b.canCounterLevelBigBoss = true;
    std::vector<int> popupAt;
    for (int win = 1; win <= 5; ++win) {
        // The flag stays up once raised, so the list takes only the win that turned it on, noted
        // by its counter value.
        const bool before = b.canShowBigBossPopup;
        SR::ApplyWin(b, t.Ctx());
        if (!before && b.canShowBigBossPopup) popupAt.push_back(b.levelCounterBigBoss);
    }
    // Counter 1 announces the boss; counter 5 makes it ready and stops the count.
    EXPECT_EQ(popupAt, std::vector<int>{1});
    EXPECT_TRUE(b.clearClaimsBP);
    EXPECT_EQ(b.levelCounterBigBoss, 5);
    EXPECT_FALSE(b.canCounterLevelBigBoss);
    EXPECT_TRUE(b.canShowBigBossPopup);

    // Beaten: the counter jumps to 10, so the next counted win (11) is 1 modulo the new period.
    StoryBook boss = b;
    // Cleared so that the next counted win can be seen to set it again.
    boss.clearClaimsBP = false;
    EXPECT_EQ(SR::ApplyWin(boss, t.Ctx(true)), SR::WinCase::A);
    EXPECT_EQ(boss.levelCounterBigBoss, 10);
    EXPECT_FALSE(boss.canShowFirstBoss);
    EXPECT_EQ(boss.indexBigBoss, 1);
    EXPECT_TRUE(boss.haveDeffentBigBoss);
    EXPECT_TRUE(boss.isClaimedGrandRewardBP);
    EXPECT_FALSE(boss.canShowBigBossPopup);
    EXPECT_EQ(boss.levelCounterSeason, 1);
    EXPECT_EQ(boss.storyProgress, b.storyProgress) << "a big boss does not move the story";

    // With the battle pass on, the win that brings the counter to 11 also opens a new season and
    // takes back the claimed grand reward.
    boss.isEnableEventBP_New = true;
    SR::ApplyWin(boss, t.Ctx());
    EXPECT_EQ(boss.levelCounterBigBoss, 11);
    EXPECT_TRUE(boss.canShowBigBossPopup);
    EXPECT_TRUE(boss.clearClaimsBP);
    EXPECT_FALSE(boss.isClaimedGrandRewardBP);
    EXPECT_TRUE(boss.canShowBP_New);
    EXPECT_TRUE(boss.seasonStarted);
    EXPECT_FALSE(boss.haveDeffentBigBoss);

    // Nine more wins take the counter from 11 to 20, a multiple of 10, where the next boss is
    // ready and the counting stops.
    for (int win = 12; win <= 20; ++win) SR::ApplyWin(boss, t.Ctx());
    EXPECT_EQ(boss.levelCounterBigBoss, 20);
    EXPECT_FALSE(boss.canCounterLevelBigBoss) << "every 10 from then on";
}

// A separate counter runs while the boss waits. The third win raises the reminder and sets the
// counter back to 0, so the fourth win is silent and leaves it at 1.
TEST(StoryResults, ThreeWinsWhileABossWaitsRemindThePlayer) {
    Tables t;
    StoryBook b;
    b.storyProgress = 6;
    b.enableEventBigBoss = true;
    b.canCounterLevelBigBoss = false;
    b.levelCounterBigBoss = 5;
    std::vector<bool> reminded;
    for (int i = 0; i < 4; ++i) {
        // Lowered before each win, so an entry in the list tells what that one win did.
        b.canShowBigBossPopupWhenUserDontPlay = false;
        SR::ApplyWin(b, t.Ctx());
        reminded.push_back(b.canShowBigBossPopupWhenUserDontPlay);
    }
    EXPECT_EQ(reminded, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(b.counterShowBigBossPopup, 1);
    EXPECT_EQ(b.levelCounterBigBoss, 5) << "no count while a boss waits";
}

// The whole book is compared, so any field changed besides the win record fails the test. Even the
// run's win counter has to stay at 4.
TEST(StoryResults, BigBossWonWithItsEventOffAddsOnlyTheWin) {
    Tables t;
    StoryBook b;
    b.storyProgress = 0;
    b.winCounter = 4;
    StoryBook expected = b;
    expected.winRecord = 1;
    EXPECT_EQ(SR::ApplyWin(b, t.Ctx(true)), SR::WinCase::C);
    EXPECT_EQ(b, expected);
}

// Going on from index 2 would give 3, which is past the last of the three bosses.
TEST(StoryResults, TheLastBigBossKeepsItsIndex) {
    Tables t;
    StoryBook b;
    b.enableEventBigBoss = true;
    b.indexBigBoss = 2; // of 3
    SR::ApplyWin(b, t.Ctx(true));
    EXPECT_EQ(b.indexBigBoss, 2);
}

// ---- the season ----

TEST(StoryResults, SeasonEndsAfterTheDaysAndHoursOfTheSeasonJustEnded) {
    Tables t;
    struct Case { int index; int64_t hours; };
    // The record used is the one before the boss index, but never below 0. Indexes 0 and 1 both
    // read record 0, "1:0", for 24 hours, and index 3 reads record 2, "3:4", for 3 * 24 + 4 = 76
    // hours.
    for (const Case c : {Case{0, 24}, Case{1, 24}, Case{3, 3 * 24 + 4}}) {
        StoryBook b;
        b.indexBigBoss = c.index;
        SR::StartSeason(b, t.Ctx());
        EXPECT_EQ(b.startTimeBP, kNow) << c.index;
        EXPECT_EQ(b.endTimeBP - b.startTimeBP, c.hours * TimeSpan::TicksPerHour) << c.index;
    }
    // Level 9 switches the battle pass on and starts the season in the same win.
    StoryBook first;
    // Starting from 8, this win makes the progress 9. The season begins inside the same call, and
    // the win already counts as its first.
    first.storyProgress = 8;
    SR::ApplyWin(first, t.Ctx());
    EXPECT_EQ(first.endTimeBP - kNow, 24 * TimeSpan::TicksPerHour);
    EXPECT_EQ(first.levelCounterSeason, 1);
    EXPECT_EQ(first.backupLevelCounterSeason, 1);
}

TEST(StoryResults, AMissingOrBadSeasonRecordKeepsTheOldEnd) {
    Tables t;
    t.pass.records[1].limitTime = "three days";
    // The record is looked up at index - 1. Both failures, text that does not parse and a row that
    // does not exist, have to be handled without stopping the start time from being written.
    for (int index : {2, 9}) { // record 1 is bad, 8 is missing
        StoryBook b;
        b.indexBigBoss = index;
        // A marker value that no computed end could match, so a kept end is easy to tell from a
        // new one.
        b.endTimeBP = 777;
        SR::StartSeason(b, t.Ctx());
        EXPECT_EQ(b.startTimeBP, kNow);
        EXPECT_EQ(b.endTimeBP, 777) << index;
    }
}

// ---- coins, offers, the bar and the state ----

TEST(StoryResults, CoinsByLevel) {
    // The amount rises at level 10 and not at 9, and 19 still pays the same as 10. Level 25 stands
    // for the next step.
    for (auto [level, coins] : std::vector<std::pair<int, int>>{{1, 30}, {9, 30}, {10, 40}, {19, 40}, {25, 50}})
        EXPECT_EQ(SR::GetGoldAmountByLevel(level), coins) << level;
}

// Progress counts from 1 and rows from 0, so the row is (progress - 1) modulo the row count: 5
// with 4 rows gives 0. A progress below 1 or an empty table gives no row, which also avoids a
// division by zero.
TEST(StoryResults, OfferRowsWrapAndNeedAProgressAndRows) {
    EXPECT_EQ(SR::OfferRow(1, 4), 0u);
    EXPECT_EQ(SR::OfferRow(4, 4), 3u);
    EXPECT_EQ(SR::OfferRow(5, 4), 0u);
    EXPECT_EQ(SR::OfferRow(0, 4), std::nullopt);
    EXPECT_EQ(SR::OfferRow(-1, 4), std::nullopt);
    EXPECT_EQ(SR::OfferRow(3, 0), std::nullopt);
}

// Looks forward from the given level for coins and gives up at the first part. From 0 it finds the
// coins at 1. From 2 it stops at once, although there are coins at 3, and 4 is past the end of the
// list.
TEST(StoryResults, CoinAheadStopsAtThePartLevel) {
    const auto N = RewardType::None;
    SR::Levels levels{Level(N), Level(RewardType::COIN), Level(RewardType::PART), Level(RewardType::COIN)};
    EXPECT_TRUE(SR::CoinAhead(levels, 0));
    EXPECT_TRUE(SR::CoinAhead(levels, 1));
    EXPECT_FALSE(SR::CoinAhead(levels, 2)) << "the won level gives a part";
    EXPECT_TRUE(SR::CoinAhead(levels, 3));
    EXPECT_FALSE(SR::CoinAhead(levels, 4));
}

struct BarCase {
    std::string name;
    std::vector<RewardType> rewards;
    int p;
    int J, K;
    float fill;
    // The list index of the part level the bar leads to, or -1 when no part lies ahead.
    int silhouette;
};

class PartBarTable : public testing::TestWithParam<BarCase> {};

// The fill is K / J, held at 1. A part right after the coin level has K 2 and J 1, which would
// otherwise give 2.
TEST_P(PartBarTable, SegmentAndFill) {
    const auto& c = GetParam();
    SR::Levels levels;
    // The levels share one unlock type, so the results depend on the order of the rewards alone.
    for (RewardType r : c.rewards) levels.push_back(Level(r, eBossType::None, eUnlockType::Ads));
    const auto bar = SR::Bar(levels, c.p);
    EXPECT_EQ(bar.J, c.J);
    EXPECT_EQ(bar.K, c.K);
    EXPECT_FLOAT_EQ(bar.fill, c.fill);
    EXPECT_EQ(bar.silhouette, c.silhouette);
}

constexpr auto kN = RewardType::None;
constexpr auto kC = RewardType::COIN;
constexpr auto kP = RewardType::PART;

// In the short segment K is p + 1, so p 1 gives 2 of 3. In the long one the shift makes it p + 3,
// so p 1 gives 4 of 5 and p 2 fills the bar. A list without a part still gives a full bar, with no
// silhouette.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartBarTable,
    testing::Values(
        // Two plain levels then the part: J 3, no shift.
        BarCase{"ShortSegmentFirstStep", {kC, kN, kN, kP}, 1, 3, 2, 2.0f / 3.0f, 3},
        BarCase{"ShortSegmentFull", {kC, kN, kN, kP}, 2, 3, 3, 1.0f, 3},
        // Four plain levels: J 5 and the place shifts by 2.
        BarCase{"LongSegment", {kC, kN, kN, kN, kN, kP}, 1, 5, 4, 4.0f / 5.0f, 5},
        BarCase{"LongSegmentFull", {kC, kN, kN, kN, kN, kP}, 2, 5, 5, 1.0f, 5},
        BarCase{"PartRightAfterCoin", {kC, kP}, 1, 1, 2, 1.0f, 1},
        BarCase{"NoPartAhead", {kC, kN}, 1, 1, 2, 1.0f, -1},
        BarCase{"PartFirst", {kP, kN}, 0, 1, 1, 1.0f, 0}),
    kftest::CaseName());

struct ShowCase {
    std::string name;
    SR::WinShowInputs in;
    std::string state;
    bool hold;
    bool direct;
};

class StateTable : public testing::TestWithParam<ShowCase> {};

// The rules are tried in order and the first match decides the state, so moving a rule changes the
// result for inputs that satisfy several of them.
TEST_P(StateTable, FirstRowThatHolds) {
    const auto& c = GetParam();
    const auto show = SR::Presentation(c.in);
    EXPECT_EQ(show.state, c.state);
    EXPECT_EQ(show.holdThenLeave, c.hold);
    EXPECT_EQ(show.directCoins, c.direct);
}

using I = SR::WinShowInputs;
// A full bar comes before an offer: the three Full rows also have the offer input set and still
// show the bar's own state. The offer comes next, then the part, then the coin spin. Inputs are
// given by position and several are bools, so a new field in WinShowInputs has to be matched in
// each row here.
INSTANTIATE_TEST_SUITE_P(
    Rows, StateTable,
    testing::Values(
        ShowCase{"FullOwned", I{true, 1.0f, true, eUnlockType::Free, true, false, true, false}, "ShowCoin", false, false},
        ShowCase{"FullAds", I{true, 1.0f, false, eUnlockType::Ads, true, false, true, false}, "ShowFullAds", false, false},
        ShowCase{"FullFree", I{true, 1.0f, false, eUnlockType::Free, true, false, true, false}, "ShowFull", false, false},
        ShowCase{"OfferNoPanel", I{true, 0.5f, false, eUnlockType::Free, true, true, true, false}, "ShowReward", true, false},
        ShowCase{"Offer", I{true, 0.5f, false, eUnlockType::Free, true, false, true, false}, "ShowReward", false, false},
        ShowCase{"Part", I{true, 0.5f, false, eUnlockType::Free, false, false, true, false}, "Show", false, false},
        ShowCase{"Coins", I{true, 0.5f, false, eUnlockType::None, false, false, false, false}, "ShowCoinSpin", false, false},
        ShowCase{"HiddenOffer", I{false, 0.0f, false, eUnlockType::None, true, true, false, true}, "ShowReward", true, false},
        ShowCase{"HiddenDirect", I{false, 0.0f, false, eUnlockType::None, false, false, true, true}, "", false, true},
        ShowCase{"HiddenSpin", I{false, 0.0f, false, eUnlockType::None, false, false, false, false}, "ShowCoinSpin", false, false}),
    kftest::CaseName());

// ---- the loss ----

struct LayoutCase {
    std::string name;
    bool bigBoss;
    eBossType boss;
    // False passes a null level record, which the rule has to accept.
    bool hasLevel;
    int counter;
    bool skip;
};

class SkipLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(SkipLayout, OfferedAfterEnoughGiveUpsAndThenResetsItsCounter) {
    const auto& c = GetParam();
    Tables t;
    StoryBook b;
    (c.bigBoss ? b.loseCounterBigBoss : b.loseCounter) = c.counter;
    (c.bigBoss ? b.loseCounter : b.loseCounterBigBoss) = 7; // the other counter is not looked at
    ConfigShowNpcOnMatchRecord level = Level(RewardType::COIN, c.boss);
    // The call is more than a question: a true answer also sets the counter it looked at back to
    // 0, so asking twice gives two different answers.
    EXPECT_EQ(SR::ChooseSkipLayout(b, t.Ctx(c.bigBoss), c.hasLevel ? &level : nullptr), c.skip);
    EXPECT_EQ(c.bigBoss ? b.loseCounterBigBoss : b.loseCounter, c.skip ? 0 : c.counter);
    EXPECT_EQ(c.bigBoss ? b.loseCounter : b.loseCounterBigBoss, 7);
}

// One give-up is enough on a normal level, while a boss level or a big boss needs two. Without a
// level record the boss type cannot be seen, so one is enough there as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkipLayout,
    testing::Values(LayoutCase{"NormalFirstLoss", false, eBossType::None, true, 0, false},
                    LayoutCase{"NormalAfterOneGiveUp", false, eBossType::Warning, true, 1, true},
                    LayoutCase{"BossLevelOne", false, eBossType::Boss, true, 1, false},
                    LayoutCase{"BossLevelTwo", false, eBossType::Boss, true, 2, true},
                    LayoutCase{"NoLevelRecordIsNormal", false, eBossType::Boss, false, 1, true},
                    LayoutCase{"BigBossOne", true, eBossType::None, true, 1, false},
                    LayoutCase{"BigBossTwo", true, eBossType::None, true, 2, true}),
    kftest::CaseName());

// Two steps are kept apart: ApplyGiveUp adds to the lasting loss record, and CountGiveUp moves the
// run counters that lead to the skip layout.
TEST(StoryResults, GiveUpsCountUnlessSkippedOrRestarted) {
    Tables t;
    StoryBook b;
    b.winCounter = 2;
    SR::ApplyGiveUp(b);
    EXPECT_EQ(b.lostRecord, 1);
    SR::CountGiveUp(b, t.Ctx(), false);
    EXPECT_EQ(b.loseCounter, 1);
    EXPECT_EQ(b.winCounter, 0);
    // A big-boss loss goes to its own counter, so the story counter stays at 1.
    SR::CountGiveUp(b, t.Ctx(true), false);
    EXPECT_EQ(b.loseCounterBigBoss, 1);
    SR::CountGiveUp(b, t.Ctx(), true);
    EXPECT_EQ(b.loseCounter, 1) << "a skipped or restarted fight is not counted";
    EXPECT_EQ(b.loseCounterBigBoss, 1);

    // Restarting clears the counter, so repeated restarts never reach the skip layout.
    for (int i = 0; i < 3; ++i) {
        // The counter still stands at 1 from the steps above, enough for the skip layout on a
        // normal level. The first round therefore already proves that a restart clears it.
        SR::ApplyTryAgain(b, t.Ctx());
        EXPECT_FALSE(SR::ChooseSkipLayout(b, t.Ctx(), nullptr));
    }
}

// A skip moves the story and raises the same hub flags as a win, but it ends the winning run: the
// win counter goes from 3 to 0 and the win record stays as it was.
TEST(StoryResults, SkippingStoryLevels) {
    Tables t;
    StoryBook at2;
    at2.storyProgress = 2;
    at2.winCounter = 3;
    at2.loseCounter = 1;
    SR::ApplySkip(at2, t.Ctx());
    EXPECT_EQ(at2.storyProgress, 3);
    EXPECT_TRUE(at2.needShowDifficultPopup);
    EXPECT_TRUE(at2.needRandomEnemy);
    EXPECT_TRUE(at2.canShowFightGift);
    EXPECT_EQ(at2.loseCounter, 0);
    EXPECT_EQ(at2.winCounter, 0);
    EXPECT_EQ(at2.winRecord, 0) << "a skip is not a win";
    EXPECT_FALSE(at2.trackReachBattlePass);

    // Reaching 9 by a skip switches the battle pass on and starts its season just as a win does,
    // with the 24 hours of record 0.
    StoryBook at8;
    at8.storyProgress = 8;
    SR::ApplySkip(at8, t.Ctx());
    EXPECT_EQ(at8.storyProgress, 9);
    EXPECT_TRUE(at8.isEnableEventBP_New);
    EXPECT_TRUE(at8.canShowBP_New);
    EXPECT_EQ(at8.startTimeBP, kNow);
    EXPECT_EQ(at8.endTimeBP - kNow, 24 * TimeSpan::TicksPerHour);
    EXPECT_EQ(at8.levelCounterSeason, 0) << "a skip adds nothing to the season";
}

TEST(StoryResults, SkippingTheFirstBigBossOpensANewSeason) {
    Tables t;
    StoryBook b;
    b.isEnableEventBP_New = true;
    b.isClaimedGrandRewardBP = true;
    b.loseCounterBigBoss = 2;
    b.storyProgress = 5;
    SR::ApplySkip(b, t.Ctx(true));
    EXPECT_EQ(b.indexBigBoss, 1);
    EXPECT_FALSE(b.canShowFirstBoss);
    // The first boss sets the counter to 10 and the skip adds one. 11 is 1 modulo 10, so the new
    // season opens in the same call, whereas a beaten boss leaves it at 10 until the next win.
    EXPECT_EQ(b.levelCounterBigBoss, 11);
    EXPECT_TRUE(b.clearClaimsBP);
    EXPECT_FALSE(b.isClaimedGrandRewardBP);
    EXPECT_TRUE(b.canShowBP_New);
    EXPECT_TRUE(b.seasonStarted);
    EXPECT_TRUE(b.canShowBigBossPopupWhenUserDontPlay);
    EXPECT_EQ(b.loseCounterBigBoss, 0);
    EXPECT_EQ(b.storyProgress, 5);

    // A later skip adds one to the counter and opens no season unless it is 1 modulo 10.
    StoryBook later = b;
    // Cleared so that the second skip has to raise them itself. Its counter of 12 is 2 modulo 10,
    // and both stay down.
    later.clearClaimsBP = later.seasonStarted = false;
    SR::ApplySkip(later, t.Ctx(true));
    EXPECT_EQ(later.levelCounterBigBoss, 12);
    EXPECT_FALSE(later.clearClaimsBP);
    EXPECT_FALSE(later.seasonStarted);
}

// The offer price is not one formula. 400 is halved to 200, 350 costs 200 and 500 costs 300, while
// 300 and 0 come back unchanged.
TEST(StoryResults, LoseOfferPrices) {
    for (auto [table, offer] : std::vector<std::pair<int, int>>{
             {200, 100}, {350, 200}, {400, 200}, {450, 250}, {500, 300}, {300, 300}, {0, 0}})
        EXPECT_EQ(SR::OfferPrice(table), offer) << table;
}

// The left part has the id right after the right one. Heads and left parts give nothing, so a twin
// never brings a further twin.
TEST(StoryResults, RightHandsAndFeetBringTheirLeftTwin) {
    EXPECT_EQ(SR::LeftTwin(ePartType::R_Foot, 40), (std::pair{ePartType::L_Foot, 41}));
    EXPECT_EQ(SR::LeftTwin(ePartType::R_Hand, 12), (std::pair{ePartType::L_Hand, 13}));
    EXPECT_EQ(SR::LeftTwin(ePartType::Head, 12), std::nullopt);
    EXPECT_EQ(SR::LeftTwin(ePartType::L_Foot, 41), std::nullopt);
}

// The numbers are fed in as a clock would show them. The cuts are only asked for, and the loop
// still goes down by one, so 12, 6 and 5 can be tried in one pass.
TEST(StoryResults, CountdownWarnsAndSoundsOnceAndCutsFiveSeconds) {
    SR::Countdown cd;
    int warns = 0, clocks = 0;
    for (int shown = 25; shown >= 0; --shown) {
        // OnShown runs before the cuts because it carries the state: showing 5 plays the clock
        // sound, and from then on a cut is refused.
        const auto tick = cd.OnShown(shown);
        warns += tick.warn;
        clocks += tick.playClock;
        if (tick.warn) {
            EXPECT_EQ(shown, 10);
        }
        if (tick.playClock) {
            EXPECT_EQ(shown, 5);
        }
        if (shown == 12) {
            EXPECT_EQ(cd.CutCountdown(12), 7);
        }
        if (shown == 6) {
            EXPECT_EQ(cd.CutCountdown(6), 1);
        }
        if (shown == 5) {
            EXPECT_EQ(cd.CutCountdown(5), std::nullopt);
        }
    }
    EXPECT_EQ(warns, 1);
    EXPECT_EQ(clocks, 1);
    // A new countdown has not sounded yet, so even 3 can be cut. 3 - 5 is held at 0, which shows
    // that the refusal at 5 comes from the state and not from the number alone.
    SR::Countdown fresh;
    EXPECT_EQ(fresh.CutCountdown(3), 0) << "a live clock never goes below 0";
}

} // namespace
