// The game's events over a fake fight and a new player's record; the cloud stays silent, so every event is
// read from the held queue as it was sent.
#include <gtest/gtest.h>

#include "../ServicesTestEnv.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/record/RecordTestTables.h"
#include "data/tables/ConfigDataManager.h"
#include "services/tracking/GameTracking.h"
#include "support/CaseNames.h"
#include "support/HeldEvents.h"

using namespace servicestest;

namespace {

using kftest::operator<<;

// SetUp leaves a new player's record in story mode with a held event queue. A test prepares its
// state, calls Forget, triggers events and reads them back through Sent.
class GameTrackingTest : public ServicesEnv {
protected:
    void SetUp() override {
        ServicesEnv::SetUp();
        recordtest::InstallTables();
        // Comes before the tracking component exists, so that its events stay in the queue the
        // tests read instead of going out.
        kftest::SilenceCloud(*engine);
        data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        data->SetData("");
        data->SetCurrentGameMode(GameMode::STORY);
        // Progress counts finished levels from 0, so 4 is reported as level 5 throughout these
        // tests.
        data->SetStoryModeProgress(4);
        data->SetDifficulty(GameMode::STORY, GameDifficult::MEDIUM);
        engine::GameObject::Create("Tracking")->AddComponent<GameTracking>();
        Frames(1);
    }
    // Only the events sent from here on.
    std::vector<kftest::HeldEvent> Sent() {
        // Takes a copy of the whole queue and cuts off the first mSeen entries. The queue drops
        // its oldest event once it holds fifty, which would shift this index, so a test has to
        // stay well below that.
        auto all = kftest::HeldEvents();
        return std::vector<kftest::HeldEvent>(all.begin() + long(mSeen), all.end());
    }
    // Call this after the preparation, so that events caused by it, such as the first launch, are
    // not counted.
    void Forget() { mSeen = kftest::HeldEvents().size(); }
    // Keeps the map's own order, so a comparison also checks the order in which the parameters
    // were added.
    static std::vector<std::string> Keys(const kftest::HeldEvent& e) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : e.parameters) keys.push_back(k);
        return keys;
    }
    // Sets the static hook that TrackEnd asks for the state of the fight. The lambda keeps its own
    // copy, so the caller's value may go away.
    void FightEnds(BattleTrackingState state) {
        GameTracking::BattleState = [state] { return std::optional<BattleTrackingState>(state); };
    }
    // The values are picked for the sums done on them: 33.3 of 100 HP tests rounding, and 0 of 250
    // gives an opponent with nothing left.
    static BattleTrackingState Fight() {
        BattleTrackingState s;
        s.boosters = {BoosterType::HP, BoosterType::JS};
        s.playTime = 41.5f;
        s.playerHp = 33.3f;
        s.playerMaxHp = 100.0f;
        s.opponentHp = 0.0f;
        s.opponentMaxHp = 250.0f;
        s.counterInputAtk = 12;
        s.counterInputSkill = 3;
        s.counterInputUltimate = 1;
        s.playerHitOpponent = 20;
        s.opponentHitPlayer = 9;
        s.npcAi = 2;
        return s;
    }
    // Both the flag and the record are needed: the flag selects the mode and the record supplies
    // the name sent as name_boss.
    void BigBoss() {
        GlobalInfo::canShowBigBoss = true;
        GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>();
        GlobalInfo::currentBigBoss->nameBigBoss = "Titan";
    }

    GameData* data = nullptr;
    size_t mSeen = 0;
};

TEST_F(GameTrackingTest, AStoryFightStartsAndEndsWithItsLevelAndRunState) {
    Forget();
    GameTracking::TrackPlay();
    FightEnds(Fight());
    // With canShowReplay off, the event below is expected to report revive as 1.
    GlobalInfo::canShowReplay = false;
    // Six different numbers, so the character id shows which positions it is built from.
    data->CurrentCharacter()->partsId = {1, 2, 3, 4, 5, 6};
    GameTracking::TrackEnd("win");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "level_start");
    // An ordinary story level still sends sub_level and name_boss, as 0 and empty text; only
    // difficulty disappears in the boss case.
    EXPECT_EQ(sent[0].parameters, (ParameterMap{{"level", 5}, {"level_mode", "story"}, {"sub_level", 0},
                                                {"name_boss", ""}, {"difficulty", "MEDIUM"}}));
    EXPECT_EQ(sent[1].name, "level_end");
    EXPECT_EQ(Keys(sent[1]),
              (std::vector<std::string>{"level", "level_mode", "success", "result", "character", "booster", "revive",
                                        "play_time", "remain_process", "remain_hp", "input_counter_atk",
                                        "input_counter_skill", "input_counter_ultimate", "player_hit_opponent",
                                        "opponent_hit_player", "sub_level", "name_boss", "npc_ai", "difficulty"}));
    const ParameterMap& p = sent[1].parameters;
    // Success is sent as the text True or False, not as a boolean or a number.
    EXPECT_EQ(*p.Find("success"), TrackingValue("True"));
    // Each part takes three digits: 1, 002, 003 and 005 give 1002003005. Positions 3 and 5,
    // holding 4 and 6, are left out.
    EXPECT_EQ(*p.Find("character"), TrackingValue(int64_t(1002003005))) << "a long, without the left hand and foot";
    EXPECT_EQ(*p.Find("booster"), TrackingValue("HP,JS"));
    EXPECT_EQ(*p.Find("revive"), TrackingValue(1));
    EXPECT_EQ(*p.Find("play_time"), TrackingValue(41.5f));
    EXPECT_EQ(*p.Find("remain_process"), TrackingValue(0));
    // 33.3 of 100 is 33.3 percent, which becomes 34; a player with a sliver of life is thus never
    // reported as 0.
    EXPECT_EQ(*p.Find("remain_hp"), TrackingValue(34)) << "taken up to the next whole number";
    EXPECT_EQ(*p.Find("npc_ai"), TrackingValue(2));
    // Starting a level also stores the highest level reached, which other events send later.
    EXPECT_EQ(Prefs().GetInt(TrackingManager::MaxLevelKey), 5);
}

TEST_F(GameTrackingTest, ABigBossFightNamesItsBossAndHasNoDifficulty) {
    BigBoss();
    Forget();
    GameTracking::TrackPlay();
    // A default state has no boosters and a maximum HP of 0, the case in which a percentage could
    // not be divided out.
    FightEnds(BattleTrackingState{});
    GameTracking::TrackEnd("lose");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& e : sent) {
        EXPECT_EQ(e.Text("level_mode"), "big_boss");
        EXPECT_EQ(e.Text("name_boss"), "Titan");
        EXPECT_FALSE(e.parameters.Contains("difficulty"));
    }
    EXPECT_EQ(sent[1].Text("success"), "False");
    EXPECT_EQ(sent[1].Text("booster"), "") << "no boosters";
    EXPECT_EQ(sent[1].Text("remain_hp"), "0") << "a maximum of 0 reports 0";
}

// Three ways to stay silent are tried in turn: no hook set, a hook that returns no state, and a
// mode without level events. The first relies on the static BattleState being unset when the test
// begins.
TEST_F(GameTrackingTest, NoLevelEventsOutsideStoryAndVersusOrWithoutAnOpponent) {
    Forget();
    GameTracking::TrackEnd("exit"); // no battle has filled the fight in
    GameTracking::BattleState = [] { return std::optional<BattleTrackingState>(); };
    GameTracking::TrackEnd("exit"); // the battle has no opponent
    // A usable fight is set first, so the silence that follows is due to the training mode alone.
    FightEnds(Fight());
    data->SetCurrentGameMode(GameMode::TRAINING);
    GameTracking::TrackPlay();
    GameTracking::TrackEnd("win");
    EXPECT_TRUE(Sent().empty());
    // Versus sends its event with the same fight still in place, so the mode is the only
    // difference from the calls above.
    data->SetCurrentGameMode(GameMode::VERSUS);
    GameTracking::TrackEnd("exit");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].Text("result"), "exit");
}

// The builds differ only at positions 3 and 5. Positions 0, 1, 2 and 4 give 155, 156, 157 and 159,
// joined to 155156157159, which needs a 64-bit number.
TEST_F(GameTrackingTest, BuildsThatDifferOnlyOnTheLeftReportTheSameCharacter) {
    data->CurrentCharacter()->partsId = {155, 156, 157, 158, 159, 160};
    const int64_t id = GameTracking::PartsId();
    data->CurrentCharacter()->partsId = {155, 156, 157, 1, 159, 2};
    EXPECT_EQ(GameTracking::PartsId(), id);
    EXPECT_EQ(id, 155156157159LL);
}

// One text serves both loss_hp and reduce_dmg, which go up together.
struct StreakCase {
    const char* name;
    int streak;
    const char* share;
    const char* ai; // nullptr: not sent
};

class LoseStreak : public GameTrackingTest, public ::testing::WithParamInterface<StreakCase> {};

// The help starts at the second loss in a row: 2 gives 20% and AI step 1, 3 gives 30% and 2, 4
// gives 40% and 3. A longer streak stays there, as 7 shows. Below two losses the shares are 0%.
TEST_P(LoseStreak, ReportsTheEasingLadder) {
    const StreakCase& c = GetParam();
    GlobalInfo::loseCounter = c.streak;
    Forget();
    GameTracking::TrackLoseAndWinBattleWithValueNpc();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "LOSE_BATTLE");
    EXPECT_EQ(sent[0].Text("loss_hp"), c.share);
    EXPECT_EQ(sent[0].Text("reduce_dmg"), c.share);
    // Below two losses reduce_AI is left out altogether, which is not the same as sending 0.
    if (c.ai) {
        EXPECT_EQ(sent[0].Text("reduce_AI"), c.ai);
    } else {
        EXPECT_FALSE(sent[0].parameters.Contains("reduce_AI"));
    }
}

INSTANTIATE_TEST_SUITE_P(Streaks, LoseStreak,
                         ::testing::Values(StreakCase{"none", 0, "0%", nullptr}, StreakCase{"one", 1, "0%", nullptr},
                                           StreakCase{"two", 2, "20%", "1"}, StreakCase{"three", 3, "30%", "2"},
                                           StreakCase{"four", 4, "40%", "3"}, StreakCase{"seven", 7, "40%", "3"}),
                         kftest::CaseName());

// An unused booster still sends its event, with value 0. BoosterType::None sends nothing, so five
// calls make four events.
TEST_F(GameTrackingTest, TheBattleStartSendsOneBoosterEventPerType) {
    Forget();
    GameTracking::TrackUseBooster(BoosterType::HP, 1);
    GameTracking::TrackUseBooster(BoosterType::DMG, 0);
    GameTracking::TrackUseBooster(BoosterType::MP, 0);
    GameTracking::TrackUseBooster(BoosterType::JS, 1);
    GameTracking::TrackUseBooster(BoosterType::None, 1);
    const auto sent = Sent();
    ASSERT_EQ(kftest::HeldEventNames().size() - mSeen, 4u);
    // The enum's MP is called KI in the event name; the other three keep their enum names.
    const char* names[] = {"POWER_BOOST_HP", "POWER_BOOST_DMG", "POWER_BOOST_KI", "POWER_BOOST_JS"};
    const int values[] = {1, 0, 0, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sent[i].name, names[i]);
        EXPECT_EQ(*sent[i].parameters.Find("value"), TrackingValue(values[i]));
    }
}

// The full-ki and satellite buttons count separately, each from 1. The gift between them has its
// own event and moves neither count.
TEST_F(GameTrackingTest, InGameAdCountsRunPerBattleAndTheFightGiftTouchesNeither) {
    Forget();
    GameTracking::TrackButtonFullKi();
    GameTracking::TrackButtonFullKi();
    GameTracking::TrackFightGift(RewardType::COIN);
    GameTracking::TrackButtonSatellite();
    // Clearing the counter by hand does what loading a battle does; the next press is reported as
    // 1 again, not 3.
    GlobalInfo::inputButtonFullKiCount = 0; // a new battle is loaded
    GameTracking::TrackButtonFullKi();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].Text("count"), "1");
    EXPECT_EQ(sent[1].Text("count"), "2");
    EXPECT_EQ(sent[1].Text("type"), "full_kii");
    EXPECT_EQ(sent[2].name, "FIGHT_GIFT");
    EXPECT_EQ(sent[2].Text("type"), "COIN");
    EXPECT_EQ(sent[3].Text("type"), "Satellite");
    EXPECT_EQ(sent[3].Text("count"), "1");
    EXPECT_EQ(sent[4].Text("count"), "1");
    EXPECT_EQ(sent[4].Text("level"), "5");
}

// The reported tier is kept between 1 and the end of the season: a counter of 9 becomes 3 with the
// table below, and a counter of 0 becomes 1. With no rows at all the tier is 1.
TEST_F(GameTrackingTest, TheBattlePassTierIsHeldWithinItsSeason) {
    data->SetIsEnableEventBP_New(true);
    data->SetIndexBigBoss(2);
    Forget();
    GameTracking::TrackReachBattlePass(); // no table rows
    auto table = std::make_shared<ConfigBattlePassNew>();
    for (int i = 0; i < 3; ++i) table->records.push_back({"", "1:0", 1, {}, {}, {}, 0});
    table->records.push_back({"", "1:0", 0, {}, {}, {}, 0});
    ConfigDataManager::configBattlePassNew = table;
    // The season's name is read from the boss record at the index set above, here 2.
    ConfigDataManager::configBigBossInfo->records[2].nameBigBoss = "Kraken";
    data->SetLevelCounterSeason(9);
    GameTracking::TrackReachBattlePass();
    data->SetLevelCounterSeason(0);
    GameTracking::TrackReachBattlePass();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Text("tier"), "1");
    EXPECT_EQ(sent[1].Text("tier"), "3") << "held at the season's last column";
    EXPECT_EQ(sent[1].Text("season"), "Kraken");
    EXPECT_EQ(sent[2].Text("tier"), "1");
}

// A new record does not have the battle pass event enabled, so the call returns without sending
// anything.
TEST_F(GameTrackingTest, TheBattlePassEventWaitsForItsEvent) {
    Forget();
    GameTracking::TrackReachBattlePass();
    EXPECT_TRUE(Sent().empty());
}

// The kind is decided anew on each call: empty without a level record, then miniboss or normal by
// the record's bossType.
TEST_F(GameTrackingTest, ASkippedLevelNamesItsKind) {
    Forget();
    GameTracking::TrackSkip();
    auto level = std::make_shared<ConfigShowNpcOnMatchRecord>();
    level->bossType = eBossType::Boss;
    GlobalInfo::currentConfigShowNpc = level;
    GameTracking::TrackSkip();
    // GlobalInfo shares this same record, so changing it here is enough to change the current
    // level.
    level->bossType = eBossType::Warning;
    GameTracking::TrackSkip();
    // The Warning record is still set at this point, so the result shows that a big boss takes
    // precedence over it.
    BigBoss();
    GameTracking::TrackSkip();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    const char* types[] = {"", "miniboss", "normal", "bigboss"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sent[i].Text("type"), types[i]);
}

// Nine calls send seven events: the button click and the difficulty call at the end add nothing to
// the queue.
TEST_F(GameTrackingTest, TheSmallEventsCarryTheirParameters) {
    data->SetStepTutorialTrackStep(6);
    Forget();
    GameTracking::TrackUnlockPart(40, eUnlockType::Coin, "Menu/EditHeroMenu");
    GameTracking::TrackUnlockCharacter(7, eUnlockType::Ads, "Popup/OfferPopup");
    GameTracking::TrackDailyReward(1);
    GameTracking::TrackMission(3);
    GameTracking::TrackShop("starterpack");
    // The first argument selects the type, here true for ads. Tier and season are passed on as the
    // texts given.
    GameTracking::TrackClaimBattlePass(true, "4", "Kraken");
    GameTracking::TrackTutorialStep();
    GameTracking::TrackButtonClick("FIGHT", "hub");
    GameTracking::TrackDifficult("Popup/DifficultPopup");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 7u) << "the hooks send nothing";
    EXPECT_EQ(sent[0].parameters,
              (ParameterMap{{"id", 40}, {"type", "Coin"}, {"local", "Menu/EditHeroMenu"}, {"level", 5}}));
    EXPECT_EQ(sent[1].name, "UNLOCK_CHARACTER");
    EXPECT_EQ(sent[2].parameters, (ParameterMap{{"day", 1}, {"max_level", 5}}));
    EXPECT_EQ(sent[3].parameters, (ParameterMap{{"id", 3}}));
    EXPECT_EQ(sent[4].parameters, (ParameterMap{{"package", "starterpack"}}));
    EXPECT_EQ(sent[5].parameters, (ParameterMap{{"type", "ads"}, {"tier", "4"}, {"season", "Kraken"}}));
    EXPECT_EQ(sent[6].parameters, (ParameterMap{{"step", 6}}));
}

TEST_F(GameTrackingTest, RewardedAdEventsCarryTheItemTypeAndLevel) {
    // This static is added as type to rewarded ad events, together with the level, even when the
    // caller passes no parameters.
    GameTracking::ADS_REWARD_TIEM_TYPE = "revive";
    Forget();
    TrackingManager::I()->TrackAdsReady(AdsType::RewardedVideo, ParameterMap{{"location", "Popup/LosePopup"}});
    TrackingManager::I()->TrackAdsView(AdsType::RewardedVideo, std::nullopt);
    TrackingManager::I()->TrackAdsView(AdsType::Interstitial, ParameterMap{{"location", "x"}});
    const auto sent = Sent();
    // Each of the two impressions is followed by its limited view, so the five entries are
    // request, impression, view, impression, view, and the impressions sit at 1 and 3.
    ASSERT_EQ(sent.size(), 5u) << "two impressions bring their limited views";
    EXPECT_EQ(sent[0].parameters, (ParameterMap{{"location", "Popup/LosePopup"}, {"type", "revive"}, {"level", 5}}));
    EXPECT_EQ(sent[1].name, "ADS_REWARD_IMPRESSION");
    EXPECT_EQ(sent[1].parameters, (ParameterMap{{"type", "revive"}, {"level", 5}}));
    EXPECT_EQ(sent[3].name, "ADS_INTERSTITIAL_IMPRESSION");
    // An interstitial keeps just the caller's parameters; the item type set above is not added to
    // it.
    EXPECT_EQ(sent[3].parameters, (ParameterMap{{"location", "x"}}));
}

} // namespace
