/*
 * Exercises the GlobalInfo operations that fights, menus and the shop share: merging and granting
 * rewards, choosing the build for a fight, pacing interstitials, ownership checks, and small
 * conversions. Most tests run on the RecordTest fixture, where data holds the player record and
 * services logs its calls as text. The usual path is to set record fields or service answers, call
 * GlobalInfo, then compare the log, the record and the returned value. Several tests also write
 * static GlobalInfo members and leave them set for later statements, so the order of steps within
 * a test matters.
 */
#include <gtest/gtest.h>

#include "RecordTestEnv.h"
#include "data/tables/LevelOfferInfo.h"
#include "engine/core/Time.h"

namespace {

using recordtest::RecordTest;

// Flattens a list to "type:amount " pairs, so one string comparison covers kind, amount and order,
// and a failure prints something readable. The type is written as its number: 80 coins become
// "0:80 ". The trailing blank lets two results be joined by plain concatenation.
std::string Text(const std::vector<RewardData>& list) {
    std::string s;
    for (const auto& r : list) s += std::to_string(static_cast<int>(r._Type)) + ":" + std::to_string(r._Amount) + " ";
    return s;
}

// ---- the reward hub -----------------------------------------------------------------------------------------

TEST(RewardHubMerge, CoinsMergeFirstAndTheFilterFollowsCanRewardChar) {
    using R = RewardData;
    using T = RewardType;
    // Coin entries are summed into one entry at the front, and a sum of zero or less drops out: 10
    // and -10 leave no coin entry. Two INT_MAX entries stay at INT_MAX instead of wrapping. With
    // canRewardChar false, the PART, CHARACTER, DICE and None entries are removed, while the other
    // kinds listed here stay in their order.
    struct Case {
        const char* name;
        std::vector<R> in;
        bool canRewardChar;
        std::vector<R> out;
    } cases[] = {
        {"three coins and a part", {{T::COIN, 10}, {T::PART, 5}, {T::COIN, 20}, {T::COIN, 30}}, true,
         {{T::COIN, 60}, {T::PART, 5}}},
        {"coins summing to zero", {{T::COIN, 10}, {T::COIN, -10}, {T::HPBOOST, 1}}, true, {{T::HPBOOST, 1}}},
        {"negative coins", {{T::COIN, -4}}, true, {}},
        {"filtered without characters", {{T::PART, 5}, {T::HPBOOST, 1}, {T::CHARACTER, 3}, {T::DIAMOND, 2}}, false,
         {{T::HPBOOST, 1}, {T::DIAMOND, 2}}},
        {"kinds that pass the filter",
         {{T::None, 1}, {T::DICE, 1}, {T::CUSTOM, 1}, {T::IAPPACK, 1}, {T::JSBOOST, 2}, {T::COIN, 5}}, false,
         {{T::COIN, 5}, {T::CUSTOM, 1}, {T::IAPPACK, 1}, {T::JSBOOST, 2}}},
        {"everything but coins kept in order", {{T::DICE, 1}, {T::None, 0}, {T::CHARACTER, 3}}, true,
         {{T::DICE, 1}, {T::None, 0}, {T::CHARACTER, 3}}},
        {"coins that would overflow", {{T::COIN, INT_MAX}, {T::COIN, INT_MAX}}, true, {{T::COIN, INT_MAX}}},
        {"empty", {}, true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(GlobalInfo::MergeRewards(c.in, c.canRewardChar)), Text(c.out)) << c.name;
}

using RewardHub = RecordTest;

TEST_F(RewardHub, ClaimsTheMergedListInOrderThenShowsThePopup) {
    int actions = 0;
    // The last two flags are claim and show popup; the flag table in the next test switches them
    // separately.
    GlobalInfo::EventShowRewardPopup({{RewardType::COIN, 10}, {RewardType::PART, 40}, {RewardType::COIN, 20}},
                                     "Coin", "Menu/BattlePassMenuNew", [&] { ++actions; }, true, true, true);
    // Merging comes before granting, so the coins 10 and 20 are earned in a single call of 30,
    // ahead of the part that stood between them. The popup comes last and reports 2 entries, the
    // merged count rather than the 3 passed in. The reason "Coin" is logged for the part only.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"earn ZENIE 30 Menu/BattlePassMenuNew max_level=0",
                                                         "UNLOCK_PART 40 Coin Menu/BattlePassMenuNew", "popup 2"}));
    EXPECT_EQ(data->GetSoftCurrency(), 30);
    EXPECT_TRUE(Unlocked(40));
    EXPECT_EQ(Text(services->lastPopupRewards), Text({{RewardType::COIN, 30}, {RewardType::PART, 40}}));
    EXPECT_EQ(actions, 0) << "the popup runs the action when it closes";
    // Plays the role of the player closing the popup. The hub must hand the action over without
    // running it, or the count would reach 2 here.
    services->lastPopupAction();
    EXPECT_EQ(actions, 1);
}

// The action runs at once only when no popup will carry it. In the first row it is handed to the
// popup, so 0 immediate runs are expected; in the second there is no popup and it runs once.
// Claiming is independent of both: without canClaim the popup still opens and the balance stays 0.
TEST_F(RewardHub, FlagCombinations) {
    struct Case {
        bool canClaim, canShowPopup, withAction;
        int coins, popups, actionsAtOnce;
    } cases[] = {
        {true, true, true, 50, 1, 0},
        {true, false, true, 50, 0, 1},
        {false, true, true, 0, 1, 0},
        {false, false, false, 0, 0, 0},
        {true, false, false, 50, 0, 0},
    };
    for (const auto& c : cases) {
        // Each row expects a balance that starts from 0; carried over, the second row would read
        // 100 instead of 50.
        data->SetData("");
        services->calls.clear();
        int actions = 0;
        std::function<void()> action;
        // Without withAction the std::function stays empty. Calling an empty one throws, so the
        // row that claims with neither popup nor action shows that the hub tests it first.
        if (c.withAction) action = [&] { ++actions; };
        GlobalInfo::EventShowRewardPopup({{RewardType::COIN, 50}}, "r", "l", action, false, c.canClaim, c.canShowPopup);
        EXPECT_EQ(data->GetSoftCurrency(), c.coins);
        // Counts matching entries instead of comparing the whole log, because claiming rows also
        // log the coin earning. The number in "popup 1" is the length of the shown list.
        EXPECT_EQ(std::count(services->calls.begin(), services->calls.end(), "popup 1"), c.popups);
        EXPECT_EQ(actions, c.actionsAtOnce);
    }
    services->calls.clear();
    GlobalInfo::EventShowRewardPopup({}, "r", "l", {}, true, true, true);
    EXPECT_EQ(services->calls, std::vector<std::string>{"popup 0"}) << "an empty list still shows the popup";
}

// The bonus depends on the purchase count already in the record: at 0 there is none, at 1 it is
// granted and appended to the list, at 2 it is gone again. A caller must therefore record the
// purchase before asking for the list.
TEST_F(RewardHub, PackListGrantsItsBonusOnTheFirstPurchaseOnly) {
    ShopPackInfo pack{"heropack", {{"character", 7}, {"part", 50}, {"gold", 300}, {"removeads", 1}}, {RewardType::COIN, 80}};
    // The text kinds turn into reward types one for one, with "gold" becoming COIN. "removeads"
    // has no reward type of its own, so it stays in the list as None with its amount of 1.
    const std::string entries = Text({{RewardType::CHARACTER, 7}, {RewardType::PART, 50}, {RewardType::COIN, 300},
                                      {RewardType::None, 1}});

    EXPECT_EQ(Text(GlobalInfo::GetListRewardPack(pack, "Popup/ShopPopup")), entries) << "never bought: no bonus";
    data->PurchasePackage("heropack");
    EXPECT_EQ(Text(GlobalInfo::GetListRewardPack(pack, "Popup/ShopPopup")), entries + "0:80 ");
    // A balance of 380 would mean the pack's own 300 gold had been granted as well. The entries
    // are only returned, which is why part 50 is still locked below.
    EXPECT_EQ(data->GetSoftCurrency(), 80) << "only the bonus is granted here";
    EXPECT_FALSE(Unlocked(50));
    data->PurchasePackage("heropack");
    EXPECT_EQ(Text(GlobalInfo::GetListRewardPack(pack, "Popup/ShopPopup")), entries);
    EXPECT_EQ(data->GetSoftCurrency(), 80);

    // A character bonus unlocks the hero's six parts before the hero: for hero 8 they start at 8 *
    // 6 = 48 and end at 53. The HPBOOST bonus logs no service call, yet it still appears in the
    // returned list.
    struct Bonus {
        RewardData bonus;
        std::vector<std::string> calls;
    } bonuses[] = {
        {{RewardType::PART, 50}, {"UNLOCK_PART 50 IAP Popup/ShopPopup"}},
        {{RewardType::CHARACTER, 8},
         {"UNLOCK_PART 48 IAP Popup/ShopPopup", "UNLOCK_PART 49 IAP Popup/ShopPopup", "UNLOCK_PART 50 IAP Popup/ShopPopup",
          "UNLOCK_PART 51 IAP Popup/ShopPopup", "UNLOCK_PART 52 IAP Popup/ShopPopup", "UNLOCK_PART 53 IAP Popup/ShopPopup",
          "UNLOCK_CHARACTER 8 IAP Popup/ShopPopup"}},
        {{RewardType::HPBOOST, 2}, {}},
    };
    for (const auto& b : bonuses) {
        data->SetData("");
        data->PurchasePackage("onepack");
        // Cleared after the purchase, so the comparison sees only what granting the bonus logs.
        // The reset and single purchase above put the count at exactly 1, the one value that leads
        // to the bonus.
        services->calls.clear();
        ShopPackInfo one{"onepack", {}, b.bonus};
        EXPECT_EQ(GlobalInfo::GetListRewardPack(one, "Popup/ShopPopup").size(), 1u);
        EXPECT_EQ(services->calls, b.calls);
    }
}

// ---- builds -----------------------------------------------------------------------------------------------

using RunBuilds = RecordTest;

// The build with parts 30 to 35 is used while no match has been counted and the editor tutorial
// has not begun; either event ends it. After that a trial build, when set, takes precedence over
// the saved one.
TEST_F(RunBuilds, FirstRunFightsWithTheTutorialBuildThenTheSavedOne) {
    auto first = GlobalInfo::GetCharacterPartsSave();
    auto second = GlobalInfo::GetCharacterPartsSave();
    EXPECT_EQ(first->partsId, (std::array{30, 31, 32, 33, 34, 35}));
    EXPECT_NE(first, second) << "a fresh build each call";
    // The editor's getter skips the tutorial build: in the same first-run state it already returns
    // the saved object.
    EXPECT_EQ(GlobalInfo::GetCharacterPartsSaveInPartEditHero(), data->CurrentCharacter());

    data->AddMatchCount();
    // This compares pointers, not contents. A change made through the returned build therefore
    // lands in the record, whereas a change to the tutorial build is lost with that object.
    EXPECT_EQ(GlobalInfo::GetCharacterPartsSave(), data->CurrentCharacter()) << "the saved object itself";
    auto trial = std::make_shared<CharacterPartsSave>(std::array{60, 61, 62, 63, 64, 65}, false, false);
    GlobalInfo::characterPartsSaveTrial = trial;
    EXPECT_EQ(GlobalInfo::GetCharacterPartsSave(), trial);
    EXPECT_EQ(GlobalInfo::GetCharacterPartsSaveInPartEditHero(), trial);

    // The trial build is a static member of GlobalInfo and outlives the replaced record. With no
    // match counted any more, the tutorial step set next is what keeps the tutorial build away.
    data->SetData("");
    data->SetStepTutorialEditHero(1);
    EXPECT_EQ(GlobalInfo::GetCharacterPartsSave(), trial) << "the editor tutorial began: no tutorial build";
}

// The default parts are put on when the match count is 1; at 2 the body part stays 30. The first
// replacement leaves canChangeHero false, and a repeated call with the count still at 1 no longer
// touches the build.
TEST_F(RunBuilds, DefaultHeroOnceAfterTheFirstBattle) {
    Rec().currentCharacter->partsId = {30, 31, 32, 33, 34, 35};
    Rec().currentCharacter->isWeaponPart = true;
    Rec().MatchCount = 2;
    GlobalInfo::ShowHeroFirstBattle();
    EXPECT_EQ(data->CurrentCharacter()->PartId(ePartType::Body), 30);
    Rec().MatchCount = 1;
    GlobalInfo::ShowHeroFirstBattle();
    EXPECT_EQ(data->CurrentCharacter()->partsId, GlobalInfo::charDefault);
    // Only the part ids are replaced; the weapon flag set at the start survives.
    EXPECT_TRUE(data->CurrentCharacter()->isWeaponPart);
    EXPECT_FALSE(data->canChangeHero());
    data->CurrentCharacter()->SetPartId(ePartType::Head, 61);
    GlobalInfo::ShowHeroFirstBattle();
    EXPECT_EQ(data->CurrentCharacter()->PartId(ePartType::Head), 61) << "never again";
}

// ---- pacing, checks and names -------------------------------------------------------------------------------

using RunChecks = RecordTest;

// Six returns give two requests, one for every three, and the counter runs on to 6 instead of
// restarting. The disable flag works for a single return: the next call clears it, shows nothing
// and leaves the counter alone.
TEST_F(RunChecks, EveryThirdReturnToTheHubAsksForAnInterstitial) {
    for (int i = 0; i < 6; ++i) GlobalInfo::CheckShowAdsInterGoToMenu();
    EXPECT_EQ(services->calls, (std::vector<std::string>{"inter Menu/EditHeroMenu forced", "inter Menu/EditHeroMenu forced"}));
    GlobalInfo::disableShowAdsInterGoToMenu = true;
    GlobalInfo::CheckShowAdsInterGoToMenu();
    EXPECT_FALSE(GlobalInfo::disableShowAdsInterGoToMenu);
    EXPECT_EQ(GlobalInfo::counterGotoMenu, 6) << "a return right after a rewarded ad is not counted";
    // The callback given to the interstitial clears the flag too. Left set, it would make the
    // following return go uncounted.
    GlobalInfo::disableShowAdsInterGoToMenu = true;
    services->lastInterCallback();
    EXPECT_FALSE(GlobalInfo::disableShowAdsInterGoToMenu);
}

// Both tracks must be claimed for every column. Zero columns count as not claimed, although no
// column is open. A list shorter than the column count is incomplete, as with 3 columns and 2
// claims, while entries past the last column are ignored, as with the trailing false in the last
// row.
TEST_F(RunChecks, BattlePassAllClaimed) {
    struct Case {
        int columns;
        std::vector<bool> normal, special;
        bool expected;
    } cases[] = {
        {0, {}, {}, false},
        {2, {true, true}, {true, true}, true},
        {2, {true, false}, {true, true}, false},
        {2, {true, true}, {true, false}, false},
        {3, {true, true}, {true, true}, false},
        {2, {true, true, false}, {true, true, false}, true},
    };
    for (const auto& c : cases) {
        services->battlePassColumns = c.columns;
        Rec().listClaimedBP_New_Normal = c.normal;
        Rec().listClaimedBP_New_Special = c.special;
        EXPECT_EQ(GlobalInfo::CheckAllIsClaimedBP_New(), c.expected) << c.columns;
    }
}

TEST_F(RunChecks, DailyTasks) {
    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Win_Battle);
    EXPECT_TRUE(services->calls.empty()) << "not counted before the hub enables tasks";
    GlobalInfo::canEnableDailyTask = true;
    // None and Num are not real tasks and must be filtered out, so four calls leave two log
    // entries, in call order.
    for (auto t : {eDailyTaskType::None, eDailyTaskType::Watch_Ads, eDailyTaskType::Num, eDailyTaskType::Defeat_Hero})
        GlobalInfo::CheckCounterDailyTask(t);
    EXPECT_EQ(services->calls, (std::vector<std::string>{"task 1", "task 2"}));

    EXPECT_FALSE(GlobalInfo::CheckClaimAllTask()) << "no task table";
    // The table supplies the number of tasks and the service says which are claimed. Three records
    // need three true answers, and one false is enough to fail the check.
    auto tasks = std::make_shared<ConfigDailyTask>();
    tasks->records.resize(3);
    ConfigDataManager::configDailyTask = tasks;
    services->dailyTaskClaimed = {true, true, false};
    EXPECT_FALSE(GlobalInfo::CheckClaimAllTask());
    services->dailyTaskClaimed = {true, true, true};
    EXPECT_TRUE(GlobalInfo::CheckClaimAllTask());
}

// The check refills listPackageName with the packs the player does not yet own. Gold is ignored
// when a pack also holds a part, so starterpack is owned through part 2 alone.
TEST_F(RunChecks, OwnedPacksLeaveTheShowcase) {
    auto catalogue = std::make_shared<ShopPackCatalogue>();
    catalogue->SetPacks({{"starterpack", {{"part", 2}, {"gold", 100}}, {}}, // hero 0's part is Free: owned
                         {"universalpack", {{"universalpack", 1}}, {}},
                         {"monterpack", {{"gold", 900}}, {}}, // coins alone never count as owned
                         {"comicpack", {{"removeads", 1}}, {}},
                         {"commonpack", {{"character", 26}}, {}}, // hero 26 is Free
                         {"weaponpack", {{"part", 40}}, {}}});
    ShopPackCatalogue::SetInstance(catalogue);
    // Called for its side effect: the result is dropped, but the record now has an entry for part
    // 41 that is still locked.
    data->GetPartUnlockSave(41); // one locked record blocks the universal pack
    EXPECT_FALSE(GlobalInfo::CheckOwnerAllPack());
    EXPECT_EQ(GlobalInfo::listPackageName, (std::vector<std::string>{"universalpack", "monterpack", "comicpack", "weaponpack"}));
    services->adsRemoved = true;
    data->UnlockPart(41, eUnlockType::Coin, "x");
    data->UnlockPart(40, eUnlockType::Coin, "x");
    // Unlocking 41 completes universalpack, 40 completes weaponpack, and removed ads complete
    // comicpack. The coin pack remains, so the answer is still false. The list holds one name
    // afterwards, which shows that it is rebuilt and not appended to.
    EXPECT_FALSE(GlobalInfo::CheckOwnerAllPack());
    EXPECT_EQ(GlobalInfo::listPackageName, std::vector<std::string>{"monterpack"});
}

TEST_F(RunChecks, PartOfferOwnedWhenEveryPartIsUnlocked) {
    // Builds an offer with a single item. The word "coin" becomes a reward of 500 coins; any other
    // text is used as a part id.
    auto offerWith = [](PopupType type, std::vector<std::string> values) {
        LevelOfferInfo offer;
        offer.popupType = type;
        OfferRewardInfo item;
        for (auto& v : values) {
            OfferRewardInfoItem entry;
            entry.rewardType = v == "coin" ? OfferRewardType::Coin : OfferRewardType::Part;
            entry.value = v == "coin" ? "500" : v;
            item.rewards.push_back(entry);
        }
        offer.items.push_back(item);
        return offer;
    };
    EXPECT_FALSE(GlobalInfo::CheckOwnerPartOffer(offerWith(PopupType::PART_OFFER, {"coin"}))) << "no part in it";
    // Part 2 is free from the start and coins do not count, so this offer is owned. In the next
    // one the locked part 40 is enough to keep it open.
    EXPECT_TRUE(GlobalInfo::CheckOwnerPartOffer(offerWith(PopupType::PART_OFFER, {"2", "coin"})));
    EXPECT_FALSE(GlobalInfo::CheckOwnerPartOffer(offerWith(PopupType::PART_OFFER, {"2", "40"})));
    EXPECT_FALSE(GlobalInfo::CheckOwnerPartOffer(offerWith(PopupType::REWARD, {"2"}))) << "not a part offer";
}

TEST_F(RunChecks, BossEffectNeedsProgressAndABossLevel) {
    ConfigShowNpcOnMatchRecord level;
    level.bossType = eBossType::Warning;
    // Aliasing constructor with an empty owner: the pointer refers to the local level without
    // owning it, so nothing is deleted and later changes to level.bossType are seen through it. It
    // must be reset before level goes out of scope, which the last step of this test does.
    GlobalInfo::currentConfigShowNpc = std::shared_ptr<const ConfigShowNpcOnMatchRecord>(std::shared_ptr<void>(), &level);
    EXPECT_FALSE(GlobalInfo::canShowEffectBoss()) << "progress 0";
    Rec().StoryModeProgress = 3;
    EXPECT_TRUE(GlobalInfo::canShowEffectBoss());
    level.bossType = eBossType::FullPart;
    EXPECT_FALSE(GlobalInfo::canShowEffectBoss());
    GlobalInfo::currentConfigShowNpc.reset();
    EXPECT_FALSE(GlobalInfo::canShowEffectBoss());
}

// Matching is exact and case sensitive, so "coin" is not "COIN". Input without a mapping gives
// None or an empty text instead of an error, and callers have to expect that.
TEST(RunNames, Conversions) {
    EXPECT_EQ(GlobalInfo::GetCoverRewardType("COIN"), RewardType::COIN);
    EXPECT_EQ(GlobalInfo::GetCoverRewardType("HP"), RewardType::HPBOOST);
    EXPECT_EQ(GlobalInfo::GetCoverRewardType("DMG"), RewardType::DMGBOOST);
    EXPECT_EQ(GlobalInfo::GetCoverRewardType("MP"), RewardType::MPBOOST);
    EXPECT_EQ(GlobalInfo::GetCoverRewardType("JS"), RewardType::JSBOOST);
    EXPECT_EQ(GlobalInfo::GetCoverRewardType("PART"), RewardType::PART);
    EXPECT_EQ(GlobalInfo::GetCoverRewardType("coin"), RewardType::None);
    EXPECT_EQ(GlobalInfo::GetCoverRewardType(""), RewardType::None);

    const std::pair<RewardType, BoosterType> boosters[] = {{RewardType::HPBOOST, BoosterType::HP},
        {RewardType::DMGBOOST, BoosterType::DMG}, {RewardType::MPBOOST, BoosterType::MP},
        {RewardType::JSBOOST, BoosterType::JS}, {RewardType::PART, BoosterType::None}, {RewardType::COIN, BoosterType::None}};
    for (auto [reward, booster] : boosters) EXPECT_EQ(GlobalInfo::GetCoverBoosterType(reward), booster);

    EXPECT_EQ(GlobalInfo::GetCoverBoosterContentXlat(BoosterType::MP), "FULL ENERGY");
    EXPECT_EQ(GlobalInfo::GetCoverBoosterContentXlat(BoosterType::JS), "Justice booster");
    EXPECT_EQ(GlobalInfo::GetCoverBoosterContentXlat(BoosterType::NUM), "");
    // The side is dropped: a left hand reads "ARM" and a right foot "LEG".
    EXPECT_EQ(GlobalInfo::GetCoverNamePartContentXlat(ePartType::L_Hand), "ARM");
    EXPECT_EQ(GlobalInfo::GetCoverNamePartContentXlat(ePartType::R_Foot), "LEG");
    EXPECT_EQ(GlobalInfo::GetCoverNamePartContentXlat(ePartType::Invalid), "");
    EXPECT_EQ(GlobalInfo::MultipX2Dame(), 1.0f);
}

// ---- shared fight and screen operations ----------------------------------------------------------------------

TEST(SharedOps, AnglesAndDurations) {
    // Angles above 180 lose a full turn: 359 - 360 = -1 and 181 - 360 = -179, while 180 itself
    // stays. Negative inputs come back positive, -10 as 10 and -190 as 190. Whole turns such as
    // 360 and 720 give 0.
    const std::pair<float, float> angles[] = {{270, -90}, {90, 90}, {180, 180}, {-10, 10}, {359, -1}, {181, -179},
                                              {0, 0}, {360, 0}, {-190, 190}, {720, 0}};
    for (auto [in, out] : angles) EXPECT_NEAR(GlobalInfo::CalculatorAngle(360, in), out, 1e-4f) << in;
    const glm::vec3 v = GlobalInfo::CalculatorAngleBase360({0, 359, 181});
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.y, -1, 1e-4f);
    EXPECT_NEAR(v.z, -179, 1e-4f);
    EXPECT_FLOAT_EQ(GlobalInfo::GetDurationSpeed(0.2f, 0.6f, 2.0f), 0.2f);
}

// The weight must match an entry exactly; 1.5 is not blended from its neighbours 1 and 2 but gives
// null, so callers must check the result. With duplicate weights the earlier entry wins. The local
// Entry type has only the two members the lookup reads.
TEST(SharedOps, ForceForTheExactWeight) {
    struct Force {
        float durationForce;
    };
    struct Entry {
        float weight;
        Force forceInfo;
    };
    const std::vector<Entry> list{{1.0f, {0.1f}}, {2.0f, {0.2f}}, {2.0f, {0.3f}}};
    EXPECT_EQ(GlobalInfo::GetForceOnWeight(list, 1.5f), nullptr);
    ASSERT_NE(GlobalInfo::GetForceOnWeight(list, 2.0f), nullptr);
    EXPECT_FLOAT_EQ(GlobalInfo::GetForceOnWeight(list, 2.0f)->durationForce, 0.2f) << "the first match";
}

// Exactly one image is active after each call. The step is inclusive: 249 still shows image 1 and
// 250 already shows image 2. Amounts below the first step fall back to image 0, and the fifth
// image stays off even at 10000.
TEST(SharedOps, CoinPileGrowsWithTheAmount) {
    // This suite has no fixture, so the test owns its engine. Declared before info, it is also
    // destroyed after it.
    engine::Engine engine;
    GlobalInfo info;
    std::vector<engine::GameObject*> images;
    for (int i = 0; i < 5; ++i) images.push_back(engine::GameObject::Create("pile" + std::to_string(i)));
    const std::pair<int, int> cases[] = {{5, 0}, {10, 0}, {249, 1}, {250, 2}, {10000, 3}};
    for (auto [amount, shown] : cases) {
        info.SetImageGold(images, amount);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(images[static_cast<size_t>(i)]->ActiveSelf(), i == shown) << amount;
    }
}

class TimedOps : public RecordTest {};

// While the time scale is 0 the coroutine keeps waiting however many frames pass. Once time runs,
// the callback comes after more than one frame and at most three, and it runs once.
TEST_F(TimedOps, CallbackWaitsUntilGameTimeRunsAgain) {
    GlobalInfo* host = engine::GameObject::Create("host")->AddComponent<GlobalInfo>();
    engine::Time::SetTimeScale(0.0);
    int calls = 0;
    host->StartCoroutine(GlobalInfo::CR_DelayCheckTimeScale([&] { ++calls; }));
    engine->RunFrames(5);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1.0);
    engine->RunFrames(1);
    EXPECT_EQ(calls, 0) << "two frames at the earliest";
    engine->RunFrames(2);
    EXPECT_EQ(calls, 1);

    engine::Time::SetTimeScale(1.0);
    int direct = 0;
    // Started with time already running, the coroutine still does not call back within the first
    // frame. Callers cannot rely on an immediate call.
    host->StartCoroutine(GlobalInfo::CR_DelayCheckTimeScale([&] { ++direct; }));
    engine->RunFrames(1);
    EXPECT_EQ(direct, 0);
    engine->RunFrames(2);
    EXPECT_EQ(direct, 1);
}

TEST_F(TimedOps, DeclineButtonShowsAfterOneAndAHalfSeconds) {
    GlobalInfo* host = engine::GameObject::Create("host")->AddComponent<GlobalInfo>();
    engine::GameObject* button = engine::GameObject::Create("NoThanks");
    button->SetActive(false);
    host->StartCoroutine(GlobalInfo::CheckShowNoThanks(button));
    engine->RunFrames(89); // 1.483 s at 60 frames a second
    EXPECT_FALSE(button->ActiveSelf());
    // 89 + 2 = 91 frames are 1.517 s, just past the 1.5 s limit. The two checks pin the moment to
    // within two frames.
    engine->RunFrames(2);
    EXPECT_TRUE(button->ActiveSelf());

    engine::GameObject* gone = engine::GameObject::Create("Gone");
    host->StartCoroutine(GlobalInfo::CheckShowNoThanks(gone));
    // The object is destroyed while the coroutine still waits for it. The 120 frames after this
    // are 2 s and carry the run past the moment when the button would be shown.
    engine->DestroyImmediate(gone);
    engine->RunFrames(120); // a destroyed button is left alone
}

} // namespace

#include "engine/data/Template.h"

namespace {

// Component fields are filled from the template by name, including nested ones such as
// durationShake. The new values take effect in the logic too: 45 lies between the steps 40 and
// 200, which gives image index 1.
TEST_F(RunChecks, SceneValuesComeFromTheStartSceneTemplate) {
    auto tpl = engine::Template::FromText(R"({"name": "Managers", "components": [
        {"type": "GameData"},
        {"type": "GlobalInfo", "GreyMaterial": "mat_grey", "spriteHp": "icon_hp", "layerGround": 512,
         "arrayAmountGold": [5, 40, 200, 400], "rotateAnglePartMain": [0, 45, 0],
         "cameraShakeFallHitGround": {"directorShake": [0, 0.4], "durationShake": 0.3}}]})");
    // An assertion that stops the test, because the template is dereferenced right below.
    ASSERT_TRUE(tpl);
    std::vector<engine::TemplateError> errors;
    engine::GameObject* managers = tpl->Instantiate(nullptr, &errors);
    EXPECT_TRUE(errors.empty());
    auto* info = managers->GetComponent<GlobalInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GreyMaterial.name, "mat_grey");
    EXPECT_EQ(info->spriteHp.name, "icon_hp");
    EXPECT_EQ(info->layerGround, 512);
    EXPECT_EQ(info->GoldImageIndex(45), 1);
    EXPECT_FLOAT_EQ(info->rotateAnglePartMain.y, 45.0f);
    EXPECT_FLOAT_EQ(info->cameraShakeFallHitGround.durationShake, 0.3f);
    // The template creates a second GameData next to the fixture's. The component exists, but
    // GameData::I() must go on returning the first, or the record in use would change under its
    // callers.
    EXPECT_NE(managers->GetComponent<GameData>(), nullptr);
    EXPECT_EQ(GameData::I(), data) << "a second record owner does not take over";
}

} // namespace

#include "engine/render/SpriteRenderer.h"

namespace {

// The search covers the object itself and its descendants, active or not. The model and the hidden
// grandchild count, while Arm has no renderer and adds nothing, so the result is 2. A null object
// gives 0.
TEST(SharedOps, PreloadLooksAtHiddenRenderersToo) {
    engine::Engine engine;
    engine::GameObject* model = engine::GameObject::Create("Model");
    engine::GameObject* arm = engine::GameObject::Create("Arm", model);
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", arm);
    model->AddComponent<engine::SpriteRenderer>()->sprite = "btn_fight";
    hidden->AddComponent<engine::SpriteRenderer>()->sprite = "icon_hp";
    hidden->SetActive(false);
    EXPECT_EQ(GlobalInfo::PreloadRenderObject(model), 2);
    EXPECT_EQ(GlobalInfo::PreloadRenderObject(nullptr), 0);
}

} // namespace

#include "engine/core/Log.h"

namespace {

// Each entry is granted on its own, so the failure of part 9999 costs one logged error and nothing
// else: the 40 coins and part 41 still arrive. The popup list keeps all 3 entries, including the
// one that failed.
TEST_F(RewardHub, ABadEntryIsReportedAndTheRestStillGranted) {
    engine::LogCapture log;
    int actions = 0;
    GlobalInfo::EventShowRewardPopup({{RewardType::PART, 9999}, {RewardType::COIN, 40}, {RewardType::PART, 41}}, "Coin",
                                     "Popup/WinPopup", [&] { ++actions; }, true, true, true);
    EXPECT_EQ(data->GetSoftCurrency(), 40);
    EXPECT_TRUE(Unlocked(41));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("was not granted"));
    ASSERT_EQ(services->lastPopupRewards.size(), 3u) << "the popup still opens";
    services->lastPopupAction();
    EXPECT_EQ(actions, 1);
}

} // namespace

#include <fstream>

#include "data/tables/GameLoadData.h"
#include "engine/core/Layers.h"
#include "engine/data/Resources.h"

namespace {

class SharedFightOps : public RecordTest {
protected:
    // Layer names, the resource root and the cache are reached through static calls and would leak
    // into the next test. The cache is cleared after the root is restored, so clips read from the
    // test's folder are not served later.
    void TearDown() override {
        engine::Layers::Reset();
        engine::Resources::SetRoot(oldRoot);
        engine::Resources::ClearCache();
        RecordTest::TearDown();
    }
    // Initialised when the fixture is constructed, before a test body can call SetRoot, so it
    // holds the root to return to.
    std::string oldRoot = engine::Resources::Root();
};

// A fighter leaves the NONE_OPPONENT layer only when on the ground, not a big boss, and currently
// on that layer; isNpc then picks NPC or PLAYER. A body on another layer, such as 0, is not moved.
TEST_F(SharedFightOps, FighterOutOfReachReturnsToItsLayerOnTheGround) {
    engine::Layers::SetName(8, "PLAYER");
    engine::Layers::SetName(9, "NPC");
    engine::Layers::SetName(10, "NONE_OPPONENT");
    struct Case {
        const char* name;
        bool isBigBoss, isNpc, isGround;
        int startLayer, expected;
    } cases[] = {
        {"player lands", false, false, true, 10, 8},
        {"computer fighter lands", false, true, true, 10, 9},
        {"still in the air", false, true, false, 10, 10},
        {"big boss stays out of reach", true, true, true, 10, 10},
        {"already on another layer", false, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        engine::GameObject* body = engine::GameObject::Create("Body");
        engine::GameObject* arm = engine::GameObject::Create("Arm", body);
        body->SetLayer(c.startLayer);
        arm->SetLayer(c.startLayer);
        GlobalInfo::CheckLayerOfChar(body, c.isBigBoss, c.isNpc, c.isGround);
        EXPECT_EQ(body->Layer(), c.expected) << c.name;
        EXPECT_EQ(arm->Layer(), c.startLayer) << c.name << ": children keep their layer";
    }
    GlobalInfo::CheckLayerOfChar(nullptr, false, false, true); // no body: nothing to move
}

TEST_F(SharedFightOps, OverrideClipsComeFromTheLibrariesAndAreLookedUpOncePerRun) {
    const std::string root = folder.Path() + "/assets";
    std::filesystem::create_directories(root + "/Animation/Clips");
    std::ofstream(root + "/Animation/Clips/Hero.json")
        << R"({"clips":[{"name":"Hero_idle","length":1.0,"loop":true,"events":[]},)"
           R"({"name":"Hero_combat_01","length":0.5,"loop":false,"events":[]}]})";
    engine::Resources::SetRoot(root);
    engine::Resources::ClearCache();
    // The map remembers names across calls, including names that were not found. An entry left by
    // an earlier test would answer in place of the search tested here.
    GameLoadData::allAnimOverride.clear();

    KFramework::AnimationClipOverrides o;
    for (auto [base, clip] : {std::pair{"idle", "base_idle"}, {"combat_01", "base_combat"}, {"guard", "base_guard"},
                              {"skil_01", "x"}})
        o.Add(base, clip);
    // The two lists are paired by index: clip 0 goes to "idle" and clip 2 to "guard". A base name
    // that is blank or empty skips its index, so clips 1 and 3 are neither loaded nor set.
    GlobalInfo::SetAnimOverrideBattle(o, {"Hero_idle", "Hero_combat_01", "Late_guard", "Hero_idle"},
                                      {"idle", "  ", "guard", ""});
    EXPECT_EQ(o.Get("idle"), "Hero_idle");
    EXPECT_EQ(o.Get("combat_01"), "base_combat") << "a blank base name leaves its pair alone";
    EXPECT_EQ(o.Get("guard"), "") << "a missing clip sets none";
    EXPECT_EQ(o.Get("skil_01"), "x");
    // The missing clip has an entry as well; that entry is what prevents a second search further
    // down.
    ASSERT_TRUE(GameLoadData::allAnimOverride.count("Late_guard"));
    EXPECT_EQ(GameLoadData::allAnimOverride.count("Hero_combat_01"), 0u) << "skipped indexes load nothing";

    // A library that appears later is not searched for a name already known to be missing.
    std::ofstream(root + "/Animation/Clips/Late.json")
        << R"({"clips":[{"name":"Late_guard","length":1.0,"loop":false,"events":[]},)"
           R"({"name":"Late_idle","length":1.0,"loop":true,"events":[]}]})";
    // With the resource cache emptied, the new file can be found. If "guard" still stays empty,
    // the answer must come from allAnimOverride and not from a stale cache.
    engine::Resources::ClearCache();
    GlobalInfo::SetAnimOverrideUI(o, {"Late_guard", "Late_idle"}, {"guard", "idle"});
    EXPECT_EQ(o.Get("guard"), "") << "looked up once per run";
    EXPECT_EQ(o.Get("idle"), "Late_idle") << "a new name does search the new library";

    // A base list shorter than the clip list sets what it can and skips the rest.
    GlobalInfo::SetAnimOverrideBattle(o, {"Hero_combat_01", "Hero_idle"}, {"combat_01"});
    EXPECT_EQ(o.Get("combat_01"), "Hero_combat_01");
}

} // namespace
