/*
 * Exercises the player's record through GameData: loading and repairing its stored text, saving
 * it, and the rules for currencies, part unlocks, battle-pass claims and the watch-ads packs. The
 * fixture supplies a loaded record as `data`, direct access to its fields through Rec(), and
 * `services`, which logs outgoing calls as text so that tests can compare them in order. Many
 * tests loop over a table of cases, and SetData("") then starts a new player for the next case.
 * That call also sets the changed flag, and it does not clear the service log or
 * GlobalInfo::newPartId, so tests reset those by hand where they matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "RecordTestEnv.h"
#include "engine/core/Log.h"
#include "framework/save/SaveGameManager.h"

namespace {

using recordtest::RecordTest;

// ---- the saved block --------------------------------------------------------------------------------------

using RecordBlock = RecordTest;

// An empty text is the normal first start and not damage: the record equals a default SaveGameData
// and is marked changed although no setter ran.
TEST_F(RecordBlock, EmptyTextGivesTheNewPlayerAndMarksTheBlock) {
    data->SetData("");
    EXPECT_TRUE(data->DataChanged());
    EXPECT_EQ(engine::DumpJson(data->GetData()), engine::ToJsonText(SaveGameData()));
    EXPECT_EQ(data->GetDifficulty(GameMode::STORY), GameDifficult::MEDIUM);
    EXPECT_EQ(data->GetDifficulty(GameMode::TRAINING), GameDifficult::EASY);
}

// A component that has not been given any text refuses reads and writes alike, so a default record
// cannot be mistaken for the player's.
TEST_F(RecordBlock, OperationsFailBeforeTheRecordIsLoaded) {
    GameData* fresh = engine::GameObject::Create("Second")->AddComponent<GameData>();
    EXPECT_FALSE(fresh->IsLoaded());
    EXPECT_THROW(fresh->GetSoftCurrency(), std::logic_error);
    EXPECT_THROW(fresh->AddMatchCount(), std::logic_error);
    EXPECT_EQ(GameData::I(), data) << "the first record owner stays the instance";
}

// The stored texts kept beside the save files under a name that starts with the prefix.
std::vector<std::string> KeptTexts(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> texts;
    // rfind with start position 0 can match just at the beginning, which makes it a starts-with
    // test. Directory order is unspecified, so callers should expect at most one match or sort the
    // result.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            std::ifstream in(entry.path());
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return texts;
}

TEST_F(RecordBlock, DamagedRecordIsRepairedAndReported) {
    engine::Json json = data->GetData();
    json["SoftCurrency"] = 900;
    // Two faults in one list: 5000 is no part id, and four entries are too few for six slots. The
    // bad slot and the two absent ones get the starting parts 157, 159 and 160, while the valid
    // ids stay where they are.
    json["currentCharacter"]["partsId"] = {30, 31, 5000, 33};
    json["CurrentGameMode"] = 12;
    const std::string stored = engine::DumpJson(json);
    engine::LogCapture log;
    data->SetData(stored);
    EXPECT_EQ(data->GetSoftCurrency(), 900);
    EXPECT_EQ(data->CurrentCharacter()->partsId, (std::array{30, 31, 157, 33, 159, 160}));
    EXPECT_EQ(data->CurrentGameMode(), GameMode::VERSUS);
    // The repairs are the bad part, the short list and the game mode; keeping the stored text adds
    // the fourth warning.
    EXPECT_EQ(log.Warnings().size(), 4u) << "three repairs and the copy kept";
    EXPECT_TRUE(log.Contains("currentCharacter.partsId[2]: part 5000 is not in the part table"));
    EXPECT_TRUE(data->DataChanged());
    EXPECT_EQ(KeptTexts(platform->dataPath, "SaveGameData.before-repair."), std::vector<std::string>{stored})
        << "the record as it was stored survives the next save";
}

// What cannot be used is kept aside before the record starts over or is repaired; a sound record is not.
TEST_F(RecordBlock, StoredTextIsKeptAsideWhenItCannotBeUsedAsItIs) {
    // Text that cannot be read as a record starts the player over with 0 coins, while a readable
    // one with a bad value keeps its other fields, here 12 coins. The last row has a single field
    // and still counts as sound, so absent fields are not treated as damage.
    struct Case {
        const char* name;
        std::string text;
        const char* keptAs; // nullptr: nothing kept
        int coins;
    } cases[] = {
        {"not JSON", "{\"SoftCurrency\": 12", "SaveGameData.unreadable.", 0},
        {"JSON but no record", "[1, 2, 3]", "SaveGameData.unreadable.", 0},
        {"a value repaired", R"({"SoftCurrency": 12, "CurrentGameMode": 40})", "SaveGameData.before-repair.", 12},
        {"sound", R"({"SoftCurrency": 12})", nullptr, 12},
    };
    for (const auto& c : cases) {
        // Copies from the previous case would spoil the file count. The folder is created again
        // because iterating a folder that does not exist throws.
        std::filesystem::remove_all(platform->dataPath);
        std::filesystem::create_directories(platform->dataPath);
        engine::LogCapture log;
        data->SetData(c.text);
        EXPECT_EQ(data->GetSoftCurrency(), c.coins) << c.name;
        size_t keptFiles = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(platform->dataPath)) ++keptFiles;
        EXPECT_EQ(keptFiles, c.keptAs ? 1u : 0u) << c.name;
        if (c.keptAs) {
            EXPECT_EQ(KeptTexts(platform->dataPath, c.keptAs), std::vector<std::string>{c.text}) << c.name;
        }
    }
}

TEST_F(RecordBlock, SaveManagerRoundTripOfAPlayedRecord) {
    data->AddSoftCurrency(1234, "test", false);
    data->UnlockPart(40, eUnlockType::Coin, "Menu/EditHeroMenu");
    data->PurchasePackage("weaponpack");
    data->PurchasePackage("commonpack");
    data->OnWatchAdsPromoPack("starterpack");
    data->SetDifficulty(GameMode::STORY, GameDifficult::HARD);
    // The claim lists start empty, so they have to be lengthened before entry 1 can be set.
    data->AddlistClaimedBP_New(3);
    data->SetClaimedBP_New(1, true);
    data->AddPartStoryInfo(PartStoryInfo(77, 9));
    // This flag is not part of the saved text: it is on when `saved` is taken, off after loading,
    // and the two texts are still equal.
    data->CurrentCharacter()->SetIsFullPartChar(true);
    const std::string saved = engine::DumpJson(data->GetData());

    data->RegisterSaveData();
    ASSERT_TRUE(KFramework::SaveGameManager::I().Save(true, false, true));
    EXPECT_FALSE(data->DataChanged());
    // Wipes the record in memory, so that what is compared below can have come just from the save
    // file.
    data->SetData("");
    KFramework::SaveGameManager::I().Load(true, false, true);

    EXPECT_EQ(engine::DumpJson(data->GetData()), saved);
    EXPECT_EQ(data->GetSoftCurrency(), 1234);
    EXPECT_TRUE(Unlocked(40));
    EXPECT_EQ(data->GetPurchaseTime("commonpack"), 1);
    // Purchases keep the order in which they were made; a map sorted by name would put commonpack
    // first.
    EXPECT_EQ(data->Data().PurchaseData.begin()->first, "weaponpack");
    EXPECT_EQ(data->GetAdsPromoPackWatched("starterpack"), 1);
    EXPECT_TRUE(data->GetClaimedBP_New(1, true));
    EXPECT_FALSE(data->CurrentCharacter()->isFullPartChar());
}

// ---- accessors with a rule ------------------------------------------------------------------------------------

using RecordRules = RecordTest;

// Each row runs one action on a new player and checks both the value and whether the record was
// marked for saving. A refused or pointless change must leave the mark off, whereas a plain setter
// sets it without comparing values. The boss table has three entries, so index 2 is taken while 3
// and -1 leave the index at 0.
TEST_F(RecordRules, OneWayAndBoundedSetters) {
    struct Case {
        // Rows that test a second call clear the changed flag inside the action, so the flag tells
        // about that last call and not the one preparing it.
        const char* name;
        std::function<void(GameData&)> act;
        std::function<bool(GameData&)> holds;
        bool changed;
    } cases[] = {
        {"track step rises", [](GameData& d) { d.SetStepTutorialTrackStep(4); }, [](GameData& d) { return d.stepTutorialTrackStep() == 4; }, true},
        {"track step never falls", [](GameData& d) { d.SetStepTutorialTrackStep(4); d.SetDataChanged(false); d.SetStepTutorialTrackStep(2); },
         [](GameData& d) { return d.stepTutorialTrackStep() == 4; }, false},
        {"battle pass stays on", [](GameData& d) { d.SetIsEnableEventBP_New(true); d.SetDataChanged(false); d.SetIsEnableEventBP_New(false); },
         [](GameData& d) { return d.isEnableEventBP_New(); }, false},
        {"big boss inside the table", [](GameData& d) { d.SetIndexBigBoss(2); }, [](GameData& d) { return d.indexBigBoss() == 2; }, true},
        {"big boss at the table's count", [](GameData& d) { d.SetIndexBigBoss(3); }, [](GameData& d) { return d.indexBigBoss() == 0; }, false},
        {"big boss negative", [](GameData& d) { d.SetIndexBigBoss(-1); }, [](GameData& d) { return d.indexBigBoss() == 0; }, false},
        {"npc percent below one", [](GameData& d) { d.SetPercentUpNpc(0.8f); }, [](GameData& d) { return d.percentUpNpc() == 1.0f; }, false},
        {"npc percent above one", [](GameData& d) { d.SetPercentUpNpc(1.3f); }, [](GameData& d) { return d.percentUpNpc() == 1.3f; }, true},
        {"same difficulty", [](GameData& d) { d.SetDifficulty(GameMode::STORY, GameDifficult::MEDIUM); },
         [](GameData& d) { return d.GetDifficulty(GameMode::STORY) == GameDifficult::MEDIUM; }, false},
        {"new difficulty", [](GameData& d) { d.SetDifficulty(GameMode::VERSUS, GameDifficult::HARD); },
         [](GameData& d) { return d.GetDifficulty(GameMode::VERSUS) == GameDifficult::HARD; }, true},
        {"plain setter marks even the same value", [](GameData& d) { d.SetMusicStatus(true); }, [](GameData& d) { return d.MusicStatus(); }, true},
        {"pack bought twice", [](GameData& d) { d.PurchasePackage("p"); d.PurchasePackage("p"); },
         [](GameData& d) { return d.GetPurchaseTime("p") == 2 && d.GetPurchaseTime("q") == 0; }, true},
    };
    for (const auto& c : cases) {
        data->SetData("");
        // Loading the empty text has just set the flag, so it must be cleared before the action
        // runs.
        data->SetDataChanged(false);
        c.act(*data);
        EXPECT_TRUE(c.holds(*data)) << c.name;
        EXPECT_EQ(data->DataChanged(), c.changed) << c.name;
    }
}

// At progress 14 the popup needs a counter of 1, permission and no earlier rating; dropping one of
// these turns it off. At progress 9 a counter of 0 is enough, even without permission and with a
// rating given. Progress 10 and 0 with counter 0 show that the counter alone does not open the
// gate.
TEST_F(RecordRules, RatePopupGate) {
    struct Case {
        int progress, counter;
        bool popupAllowed, rated, expected;
    } cases[] = {
        {14, 1, true, false, true},  {14, 0, true, false, false}, {14, 1, false, false, false},
        {14, 1, true, true, false},  {9, 0, false, true, true},   {9, 1, true, false, false},
        {10, 0, true, false, false}, {0, 0, true, false, false},
    };
    for (const auto& c : cases) {
        Rec().StoryModeProgress = c.progress;
        Rec().counterShowRateGame = c.counter;
        Rec().rateStatus = c.rated;
        GameManager::canShowRatePopup = c.popupAllowed;
        EXPECT_EQ(data->canShowRateGame(), c.expected) << c.progress << " " << c.counter;
    }
}

// ---- rewards and currencies -------------------------------------------------------------------------------

using RecordRewards = RecordTest;

// One claim and its expected traces: balances, service calls in order, the part unlocked and the
// number of currency events. `amount` is a quantity for currencies and boosters, but a part id for
// PART, a hero id for CHARACTER and a selector for CUSTOM, where 1 removes ads.
struct ClaimCase {
    const char* name;
    RewardType type;
    int amount;
    const char* reason;
    int coins, diamonds;
    std::vector<std::string> calls;
    int unlockedPart; // -1: none
    int softEvents, hardEvents;
};

// The reason text of a part is turned into an unlock type: "Coin" is recognised, "ADS" is not and
// is logged as None, and "Free" unlocks without a log entry. Claimed coins raise no currency
// event, while diamonds raise one. Zero or negative coins change nothing, and types without a
// handler, such as DICE, are ignored.
TEST_F(RecordRewards, ClaimRewardByType) {
    const ClaimCase cases[] = {
        {"part for coins", RewardType::PART, 12, "Coin", 0, 0, {"UNLOCK_PART 12 Coin here"}, 12, 0, 0},
        {"part with an unknown reason", RewardType::PART, 12, "ADS", 0, 0, {"UNLOCK_PART 12 None here"}, 12, 0, 0},
        {"part for free", RewardType::PART, 12, "Free", 0, 0, {}, 12, 0, 0},
        {"coins", RewardType::COIN, 50, "Daily Reward", 50, 0, {"earn ZENIE 50 here max_level=0"}, -1, 0, 0},
        {"no coins", RewardType::COIN, 0, "x", 0, 0, {}, -1, 0, 0},
        {"negative coins", RewardType::COIN, -5, "x", 0, 0, {}, -1, 0, 0},
        {"diamonds", RewardType::DIAMOND, 3, "x", 0, 3, {"earn DIAMOND 3 here max_level=0"}, -1, 0, 1},
        {"character", RewardType::CHARACTER, 4, "BattlePass", 0, 0, {"UNLOCK_CHARACTER 4 BattlePass here"}, -1, 0, 0},
        {"remove ads", RewardType::CUSTOM, 1, "x", 0, 0, {"removeads"}, -1, 0, 0},
        {"other custom", RewardType::CUSTOM, 2, "x", 0, 0, {}, -1, 0, 0},
        {"hp booster", RewardType::HPBOOST, 2, "x", 0, 0, {"booster 0 2"}, -1, 0, 0},
        {"dmg booster", RewardType::DMGBOOST, 1, "x", 0, 0, {"booster 1 1"}, -1, 0, 0},
        {"mp booster", RewardType::MPBOOST, 1, "x", 0, 0, {"booster 2 1"}, -1, 0, 0},
        {"js booster", RewardType::JSBOOST, 5, "x", 0, 0, {"booster 3 5"}, -1, 0, 0},
        {"none", RewardType::None, 9, "x", 0, 0, {}, -1, 0, 0},
        {"dice", RewardType::DICE, 9, "x", 0, 0, {}, -1, 0, 0},
        {"iap pack", RewardType::IAPPACK, 9, "x", 0, 0, {}, -1, 0, 0},
    };
    int soft = 0, hard = 0;
    GameData::EventOnSoftCurrencyChanged.Add([&] { ++soft; });
    GameData::EventOnHardCurrencyChanged.Add([&] { ++hard; });
    for (const auto& c : cases) {
        data->SetData("");
        // This list is global and outlives the record, so ids from an earlier case would otherwise
        // be counted here.
        GlobalInfo::newPartId.clear();
        services->calls.clear();
        soft = hard = 0;
        data->ClaimReward(c.type, c.amount, c.reason, "here");
        EXPECT_EQ(data->GetSoftCurrency(), c.coins) << c.name;
        EXPECT_EQ(data->GetHardCurrency(), c.diamonds) << c.name;
        EXPECT_EQ(services->calls, c.calls) << c.name;
        EXPECT_EQ(soft, c.softEvents) << c.name;
        EXPECT_EQ(hard, c.hardEvents) << c.name;
        // A claimed character is logged but also leaves newPartId empty, so that row uses -1 like
        // the currency rows.
        if (c.unlockedPart >= 0) EXPECT_TRUE(Unlocked(c.unlockedPart)) << c.name;
        else EXPECT_TRUE(GlobalInfo::newPartId.empty()) << c.name << ": nothing was unlocked";
    }
}

// A successful purchase has four effects: new balance, one event, one service call and the changed
// flag. A refusal has none of them. The failure callback is for a price above the balance; a
// negative price is refused without calling it. A price of 0 counts as a success even with an
// empty balance.
TEST_F(RecordRewards, SpendingCoins) {
    struct Case {
        const char* name;
        int balance, amount;
        bool ok;
        int after;
        bool failCallback;
    } cases[] = {
        {"exactly the balance", 100, 100, true, 0, false},
        {"less than the balance", 100, 30, true, 70, false},
        {"more than the balance", 100, 101, false, 100, true},
        {"nothing", 0, 0, true, 0, false},
        {"negative price", 100, -50, false, 100, false},
        {"huge price", 5, INT_MAX, false, 5, true},
    };
    for (const auto& c : cases) {
        Rec().SoftCurrency = c.balance;
        services->calls.clear();
        data->SetDataChanged(false);
        int events = 0, failed = 0;
        const int id = GameData::EventOnSoftCurrencyChanged.Add([&] { ++events; });
        EXPECT_EQ(data->UseSoftCurrency(c.amount, "buy", [&] { ++failed; }), c.ok) << c.name;
        // The handler refers to `events`, which ends with this pass of the loop, so it must be
        // removed before the next one.
        GameData::EventOnSoftCurrencyChanged.Remove(id);
        EXPECT_EQ(data->GetSoftCurrency(), c.after) << c.name;
        EXPECT_EQ(failed, c.failCallback ? 1 : 0) << c.name;
        EXPECT_EQ(events, c.ok ? 1 : 0) << c.name;
        EXPECT_EQ(services->calls.size(), c.ok ? 1u : 0u) << c.name;
        EXPECT_EQ(data->DataChanged(), c.ok) << c.name;
    }
    EXPECT_FALSE(data->UseHardCurrency(1, "buy")) << "no failure callback is fine";
}

// Sums stop at the ends of the int range instead of wrapping: INT_MAX - 10 + 100 stays at INT_MAX,
// and INT_MIN + 1 - 5 at INT_MIN. The second case also shows that adding a negative number of
// diamonds is accepted.
TEST_F(RecordRewards, CoinsSaturateAndReportMaxLevelOnlyInStoryAndVersus) {
    Rec().SoftCurrency = INT_MAX - 10;
    data->AddSoftCurrency(100, "gift", true);
    EXPECT_EQ(data->GetSoftCurrency(), INT_MAX);
    Rec().HardCurrency = INT_MIN + 1;
    data->AddHardCurrency(-5, "fix");
    EXPECT_EQ(data->GetHardCurrency(), INT_MIN);

    services->calls.clear();
    Rec().StoryModeProgress = 7;
    // The order of the modes matters, because the log below is compared entry by entry: the first
    // two carry the story progress 7, the last two a dash.
    for (GameMode mode : {GameMode::VERSUS, GameMode::STORY, GameMode::TRAINING, GameMode::SURVIVAL}) {
        data->SetCurrentGameMode(mode);
        data->AddSoftCurrency(1, "r", false);
    }
    EXPECT_EQ(services->calls, (std::vector<std::string>{"earn ZENIE 1 r max_level=7", "earn ZENIE 1 r max_level=7",
                                                         "earn ZENIE 1 r -", "earn ZENIE 1 r -"}));
}

// ---- part unlocks -------------------------------------------------------------------------------------------

using RecordUnlocks = RecordTest;

// The first request for a part creates its record, and whether it starts unlocked follows the
// hero's unlock type. Later requests return the same object, so an ad counted through GameData
// shows up in the pointer already held.
TEST_F(RecordUnlocks, UnlockRecordIsCreatedOnceAndShared) {
    auto free = data->GetPartUnlockSave(2);   // hero 0: Free
    auto coin = data->GetPartUnlockSave(40);  // hero 6: Coin
    EXPECT_TRUE(free->unlocked);
    EXPECT_FALSE(coin->unlocked);
    EXPECT_EQ(data->GetPartUnlockSave(40), coin) << "the same record, not a copy";
    EXPECT_EQ(data->partsUnlock().size(), 2u);
    data->PlusPartCounterAds(40);
    data->PlusPartCounterAds(40);
    EXPECT_EQ(coin->counterAds, 2);
    EXPECT_EQ(data->GetPartCounterAds(40), 2);
    // Reading the counter does not create a record: 41 is a valid part but has not been asked for
    // yet. 180 is one past the last id of the table.
    EXPECT_THROW(data->GetPartCounterAds(41), std::out_of_range);
    EXPECT_THROW(data->GetPartUnlockSave(180), std::out_of_range);
    EXPECT_THROW(data->UnlockPart(-1, eUnlockType::Ads, "x"), std::out_of_range);
}

// A second unlock of an owned part still lists it as new, drops its story promise and marks the
// record, but sends no analytics.
TEST_F(RecordUnlocks, UnlockingAnUnlockedPartStillMarksItNew) {
    data->AddPartStoryInfo(PartStoryInfo(40, 3));
    data->AddPartStoryInfo(PartStoryInfo(40, 8));
    EXPECT_EQ(data->listPartStoryInfo().size(), 1u) << "one promise per part";
    data->UnlockPart(40, eUnlockType::Coin, "shop");
    // Promised again after the unlock, so that the second unlock has an entry to remove.
    data->AddPartStoryInfo(PartStoryInfo(40, 9));
    services->calls.clear();
    data->SetDataChanged(false);
    data->UnlockPart(40, eUnlockType::Ads, "shop");
    EXPECT_EQ(GlobalInfo::newPartId, (std::vector{40, 40}));
    EXPECT_TRUE(data->listPartStoryInfo().empty());
    EXPECT_TRUE(data->DataChanged());
    EXPECT_TRUE(services->calls.empty()) << "no analytics for a part already owned";
}

// The opponent's strength follows the rarest Body part the player owns.
TEST_F(RecordUnlocks, BodyRarityRaisesTheOpponents) {
    // The steps build on each other within one record. A head does not count, a second Rare body
    // adds no duplicate, and Legendary is listed but has no strength record, so the percentage
    // stays. Epic comes after Legendary and is put before it, so the list is ordered by rarity and
    // not by time, and a rarity below the highest leaves the percentage alone.
    struct Step {
        int partId;
        std::vector<eRarity> rarities;
        float percent;
    };
    // Bodies: 36 Rare (hero 6), 42 Rare (hero 7), 126 Legendary (hero 21, no up-level record), 120 Epic
    // (hero 20), 6 Common (hero 1); 37 is a Rare head.
    const Step steps[] = {
        {6, {eRarity::Common}, 1.0f},
        {37, {eRarity::Common}, 1.0f},
        {36, {eRarity::Common, eRarity::Rare}, 1.21f},
        {42, {eRarity::Common, eRarity::Rare}, 1.21f},
        {126, {eRarity::Common, eRarity::Rare, eRarity::Legendary}, 1.21f},
        {120, {eRarity::Common, eRarity::Rare, eRarity::Epic, eRarity::Legendary}, 1.21f},
    };
    // The strength is looked up with the current mode's difficulty at the moment of the unlock, so
    // the mode has to be set before the first step.
    data->SetCurrentGameMode(GameMode::STORY); // MEDIUM for a new player
    for (const auto& s : steps) {
        data->UnlockPart(s.partId, eUnlockType::Coin, "x");
        EXPECT_EQ(data->listRarities(), s.rarities) << s.partId;
        EXPECT_FLOAT_EQ(data->percentUpNpc(), s.percent) << s.partId;
    }
    // A new highest rarity with a record at the current difficulty sets the value directly, below 1 too.
    data->SetData("");
    // SetPercentUpNpc ignores values below 1, but an unlock writes the table's value as it is, so
    // 0.9 gets through. The edited row fits because the new record is back in VERSUS, whose
    // difficulty is EASY.
    ConfigDataManager::configUpLevelNpc->records[0].percentUpNpc = 0.9f; // Rare, EASY
    data->UnlockPart(36, eUnlockType::Coin, "x"); // VERSUS: EASY
    EXPECT_FLOAT_EQ(data->percentUpNpc(), 0.9f);
}

// The weapon flag follows the hand part equipped last, not the build as a whole: the plain left
// hand 63 clears it although weapon 20 is still in the right hand. Slots that were not touched
// keep the starting parts 155, 159 and 160.
TEST_F(RecordUnlocks, EquippingAPartPutsItInItsSlot) {
    const auto& parts = ConfigDataManager::configCharacters->parts;
    data->UpdateCurrentCharacterPart(parts[20]); // hero 3's right hand: a weapon
    EXPECT_EQ(data->CurrentCharacter()->PartId(ePartType::R_Hand), 20);
    EXPECT_TRUE(data->CurrentCharacter()->isWeaponPart);
    data->UpdateCurrentCharacterPart(parts[61]); // a head leaves the weapon flag alone
    EXPECT_TRUE(data->CurrentCharacter()->isWeaponPart);
    data->UpdateCurrentCharacterPart(parts[63]); // a plain left hand clears it
    EXPECT_FALSE(data->CurrentCharacter()->isWeaponPart);
    EXPECT_EQ(data->CurrentCharacter()->partsId, (std::array{155, 61, 20, 63, 159, 160}));
}

// ---- battle-pass claim lists ------------------------------------------------------------------------------

using RecordBattlePass = RecordTest;

// The call takes a wanted length, not a number of entries to add. Going from 10 to 12 adds two to
// both lists, while 5, 0 and -3 change nothing and leave the record unmarked.
TEST_F(RecordBattlePass, ListsGrowTogetherAndOnlyGrow) {
    struct Step {
        int length;
        size_t size;
        bool changed;
    } steps[] = {{0, 0, false}, {-3, 0, false}, {10, 10, true}, {10, 10, false}, {12, 12, true}, {5, 12, false}};
    for (const auto& s : steps) {
        data->SetDataChanged(false);
        data->AddlistClaimedBP_New(s.length);
        EXPECT_EQ(Rec().listClaimedBP_New_Normal.size(), s.size) << s.length;
        EXPECT_EQ(Rec().listClaimedBP_New_Special.size(), s.size) << s.length;
        EXPECT_EQ(data->DataChanged(), s.changed) << s.length;
    }
    // The second argument picks one of the two lists, so a claim at level 11 in one does not show
    // in the other. Valid levels are 0 to 11 here; others throw and do not lengthen the list.
    data->SetClaimedBP_New(11, true);
    data->SetClaimedBP_New(0, false);
    EXPECT_TRUE(data->GetClaimedBP_New(11, true));
    EXPECT_FALSE(data->GetClaimedBP_New(11, false));
    EXPECT_TRUE(data->GetClaimedBP_New(0, false));
    EXPECT_THROW(data->GetClaimedBP_New(12, true), std::out_of_range);
    EXPECT_THROW(data->SetClaimedBP_New(-1, false), std::out_of_range);
    // A reset clears the claims but keeps the length, so levels can be set again without another
    // AddlistClaimedBP_New.
    data->ResetAllListClaimedBP_New();
    EXPECT_EQ(Rec().listClaimedBP_New_Special, std::vector<bool>(12, false));
    EXPECT_EQ(Rec().listClaimedBP_New_Normal, std::vector<bool>(12, false));
}

// ---- watch-ads pack promotion -------------------------------------------------------------------------------

class RecordAdsPack : public RecordTest {
protected:
    // Prepares a promotion that starts on played day 2 and lasts 48 hours, ad prices for three
    // packs and a catalogue of four. "noprice" is left without a price on purpose, for the case of
    // a pack that cannot be claimed. The base set-up comes first because it provides the services
    // filled in here.
    void SetUp() override {
        RecordTest::SetUp();
        services->adsPack = {true, 2, 48};
        services->adsPackPrices["starterpack"] = 3;
        services->adsPackPrices["heropack"] = 2;
        services->adsPackPrices["partpack"] = 1;
        auto catalogue = std::make_shared<ShopPackCatalogue>();
        catalogue->SetPacks({
            {"starterpack", {{"gold", 500}, {"part", 40}, {"battlepass", 1}, {"doublegold", 1}}, {}},
            {"heropack", {{"character", 7}}, {}},
            {"partpack", {{"part", 2}}, {}}, // hero 0's part: Free, owned from the start
            {"noprice", {{"part", 50}}, {}},
        });
        // The two grants write to the service log, so a test can see them in sequence with the
        // analytics calls.
        catalogue->GrantPremiumBattlePass = [this](bool fromAds) { services->Log(fromAds ? "bp ads" : "bp"); };
        catalogue->GrantDoubleGold = [this] { services->Log("doublegold"); };
        ShopPackCatalogue::SetInstance(catalogue);
    }
};

// Both flags stay on once set. The last row moves the clock back to one hour after the start,
// inside the 48 hours, and the promotion is still over.
TEST_F(RecordAdsPack, PromotionStartsOnTheRemoteDayAndEndsAfterItsHours) {
    struct Step {
        int playedDay;
        double hoursLater;
        bool started, ended, running;
    } steps[] = {
        {1, 0, false, false, false},  // before the start day
        {2, 0, true, false, true},    // starts now
        {5, 47.9, true, false, true}, // still inside its 48 hours
        {5, 48, true, true, false},   // over, and stays over
        {9, 1, true, true, false},
    };
    const DateTime start = services->now;
    for (const auto& s : steps) {
        services->playedDay = s.playedDay;
        // Hours count from the fixed start and not from the previous step, so the rows do not add
        // up.
        services->now = start.AddHours(s.hoursLater);
        data->RecheckAdPack();
        EXPECT_EQ(Rec().PromoAdsPackProgress.started, s.started) << s.playedDay;
        EXPECT_EQ(Rec().PromoAdsPackProgress.ended, s.ended) << s.playedDay;
        EXPECT_EQ(data->IsAdsPromoRunning(), s.running) << s.playedDay;
    }
    // The start time is the one of the second step; later rechecks did not move it.
    EXPECT_EQ(Rec().PromoAdsPackProgress.startTime, start.ToFileTimeUtc());
}

TEST_F(RecordAdsPack, OffWhenTheFeatureIsOffOrItsEndIsUnknown) {
    services->adsPack.featureAvailable = false;
    services->playedDay = 5;
    data->RecheckAdPack();
    EXPECT_FALSE(Rec().PromoAdsPackProgress.started);
    // The stored flag alone does not make the promotion run.
    Rec().PromoAdsPackProgress.started = true; // started in an earlier run, not rechecked in this one
    EXPECT_FALSE(data->IsAdsPromoRunning());
}

// The pack costs three ads. With two watched the claim fails and grants nothing; with the third it
// pays out, counts as one purchase, sets the ad count back to 0 and raises one refresh event.
TEST_F(RecordAdsPack, ClaimNeedsThePriceInAds) {
    for (int i = 0; i < 2; ++i) data->OnWatchAdsPromoPack("starterpack");
    EXPECT_FALSE(data->ClaimAdsPromoPack("starterpack", "Popup/ShopPopup")) << "one ad short";
    EXPECT_EQ(data->GetSoftCurrency(), 0);
    EXPECT_FALSE(Unlocked(40));

    int refreshed = 0;
    ShopPackCatalogue::EventOnPackRefreshed.Add([&] { ++refreshed; });
    data->OnWatchAdsPromoPack("starterpack");
    // Leaves just the calls of the claim itself, which follow the order of the pack's contents:
    // gold, part, battle pass, double gold.
    services->calls.clear();
    EXPECT_TRUE(data->ClaimAdsPromoPack("starterpack", "Popup/ShopPopup"));
    EXPECT_EQ(data->GetSoftCurrency(), 500);
    EXPECT_TRUE(Unlocked(40));
    EXPECT_EQ(data->GetPurchaseTime("starterpack"), 1);
    EXPECT_EQ(data->GetAdsPromoPackWatched("starterpack"), 0);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(services->calls, (std::vector<std::string>{"earn ZENIE 500 Ads max_level=0",
                                                         "UNLOCK_PART 40 Ads Popup/ShopPopup", "bp ads", "doublegold"}));
}

// Ownership is settled before the price: "partpack" costs one ad and none was watched, yet the
// claim returns true without recording a purchase. A missing price refuses the claim however many
// ads were watched, so it is not taken as free.
TEST_F(RecordAdsPack, ClaimDecisions) {
    struct Case {
        const char* pack;
        int watched;
        bool priceMap;
        bool expected;
        int purchases;
    } cases[] = {
        {"unknownpack", 10, true, false, 0}, // not in the catalogue
        {"partpack", 0, true, true, 0},      // already owned: true, nothing granted
        {"noprice", 10, true, false, 0},     // no remote price for it
        {"heropack", 10, false, false, 0},   // no remote price map at all
        {"heropack", 2, true, true, 1},
    };
    for (const auto& c : cases) {
        data->SetData("");
        for (int i = 0; i < c.watched; ++i) data->OnWatchAdsPromoPack(c.pack);
        services->hasPriceMap = c.priceMap;
        EXPECT_EQ(data->ClaimAdsPromoPack(c.pack, "Popup/ShopPopup"), c.expected) << c.pack;
        EXPECT_EQ(data->GetPurchaseTime(c.pack), c.purchases) << c.pack;
    }
    // Reads the record left by the last case, so the successful heropack claim must stay last in
    // the table. Hero 7 owns ids 42 to 47.
    for (int id = 42; id < 48; ++id) EXPECT_TRUE(Unlocked(id)) << "every part of hero 7";
    EXPECT_EQ(services->calls.back(), "UNLOCK_CHARACTER 7 Ads Popup/ShopPopup");
}

// This pack opens the unlock records that exist when it is claimed, without analytics and without
// listing the parts as new.
TEST_F(RecordAdsPack, UniversalPackUnlocksEveryKnownRecordQuietly) {
    auto* catalogue = ShopPackCatalogue::I();
    catalogue->SetPacks({{"universalpack", {{"universalpack", 1}}, {}}});
    services->adsPackPrices["universalpack"] = 1;
    // Asking for the two parts creates their records, which gives the pack something to unlock.
    data->GetPartUnlockSave(40);
    data->GetPartUnlockSave(90);
    data->OnWatchAdsPromoPack("universalpack");
    services->calls.clear();
    EXPECT_TRUE(data->ClaimAdsPromoPack("universalpack", "x"));
    EXPECT_TRUE(Unlocked(40));
    EXPECT_TRUE(Unlocked(90));
    EXPECT_TRUE(services->calls.empty());
    EXPECT_TRUE(GlobalInfo::newPartId.empty());
    // The claim also has to reach the catalogue's cached ownership, not just the player's record.
    EXPECT_TRUE(catalogue->IsOwnedCached("universalpack"));
}

} // namespace
