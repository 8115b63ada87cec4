/*
 * Checks how the saved player record is written to JSON and read back, including text that is old,
 * damaged or no record at all. PlayedRecord supplies a well-filled record that goes through a full
 * round trip and is then the base for the damage table, where one edit at a time is applied to its
 * JSON before reading. The reader reports repairs through a warnings list, and the tests check
 * that list together with the values. The last part covers offer times, which pack a date and its
 * kind into one 64-bit number.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/record/SaveGameData.h"
#include "engine/core/Clock.h"
#include "engine/data/Json.h"
#include "support/CaseNames.h"

namespace {

using kftest::operator<<; // cases print as their names

using engine::Json;
using Warnings = std::vector<std::string>;

// Bounds given to the reader. With them part id 700, big-boss index 3 and offer index 4 are
// refused, while boss 2 and offer 2 from PlayedRecord pass.
const SaveGameData::Limits kLimits{200, 3, 4};

// A record after some weeks of play: every field away from its new-player value.
SaveGameData PlayedRecord() {
    // The repair tests rely on several of these values: MatchCount 41, StoryModeProgress 17,
    // reviveCount 2 and two story parts must survive every damage case. Change them here and there
    // together.
    SaveGameData d;
    d.countSpin = 3;
    // Both flags are true so that the round trip can show isWeaponPart coming back and the
    // full-set flag not.
    d.currentCharacter = std::make_shared<CharacterPartsSave>(std::array{30, 31, 44, 45, 34, 35}, true, true);
    d.currentEnemy = std::make_shared<CharacterPartsSave>(std::array{60, 61, 62, 63, 64, 65}, false, false);
    // The ids are deliberately out of numeric order, and the damage cases address entries by
    // position: index 1 is part 44, and part 12 follows it.
    d.partsUnlock = {std::make_shared<PartUnlockSave>(PartUnlockSave{30, 0, true}),
                     std::make_shared<PartUnlockSave>(PartUnlockSave{44, 2, false}),
                     std::make_shared<PartUnlockSave>(PartUnlockSave{12, 5, true})};
    d.needRandomEnemy = false;
    d.enableFullAds = false;
    d.enableRewardAds = false;
    d.enableTrainingMode = true;
    d.MatchCount = 41;
    d.WinRecord = 30;
    d.LostRecord = 11;
    d.StoryModeProgress = 17;
    d.SoftCurrency = 12345;
    d.HardCurrency = 7;
    d.CurrentGameMode = GameMode::STORY;
    d.ModeDifficult = {GameDifficult::HARD, GameDifficult::EASY, GameDifficult::MEDIUM, GameDifficult::HARD,
                       GameDifficult::HARD};
    d.VibrationStatus = false;
    d.SoundStatus = false;
    d.MusicStatus = false;
    // Inserted before "commonpack", against alphabetical order, so the round trip can tell a map
    // that keeps insertion order from one that sorts its keys.
    d.PurchaseData["weaponpack"] = 2;
    d.PurchaseData["commonpack"] = 1;
    d.stepTutorialBattle = 3;
    d.stepTutorialEditHero = 7;
    d.stepTutorialTrackStep = 9;
    d.isDoneTutorialEditHero = true;
    d.CounterBattleShowADS = 4;
    d.CurrentWatchPackAds = 5;
    d.IsActivePackAds = true;
    d.CounterShowPackAdsOffer = 6;
    d.counterAdsFree = 2;
    d.rateStatus = true;
    d.counterShowRateGame = 1;
    d.isEnableEventBP_New = true;
    d.isClaimedGrandRewardBP = true;
    d.canShowBP_New = true;
    d.listClaimedBP_New_Normal = {true, false, true};
    d.listClaimedBP_New_Special = {false, false, true};
    d.startTimeBP = 638400000000000000;
    d.endTimeBP = 638406048000000000;
    d.levelCounterSeason = 8;
    d.canChangeHero = false;
    d.listPartStoryInfo = {{77, 12}, {80, 15}};
    d.reviveCount = 2;
    d.offerMainSave.index = 2;
    // The 2 in the top two bits marks a local time, and the lower 62 bits hold ticks. This sets
    // the sign bit, so the saved number is negative and needs all 64 bits to survive the JSON
    // text.
    d.offerMainSave.strStartTime = int64_t(2) << 62 | 638400000000000000;
    d.offerMainSave.strEndTime = int64_t(2) << 62 | 638400864000000000;
    d.offerMainSave.level = 3;
    d.offerMainSave.boughtList = {0, 1};
    d.offerMainSave.isLastChangeShowed = true;
    d.offerMainSave.needChangeOffer = true;
    d.offerMainSave.countShow = 4;
    d.indexBigBoss = 2;
    d.levelCounterBigBoss = 4;
    d.enableEventBigBoss = true;
    d.canFightBigBoss = true;
    d.canCounterLevelBigBoss = false;
    d.canShowFullIntroBigBoss = false;
    d.canShowFirstBoss = false;
    d.haveDeffentBigBoss = true;
    d.canShowFightGift = true;
    d.percentUpNpc = 1.35f;
    d.listRarities = {eRarity::Common, eRarity::Rare, eRarity::Legendary};
    return d;
}

TEST(SaveGameDataText, NewPlayerBeginsExactly) {
    // Comparing literal text pins field names, field order and number format, all of which stored
    // records depend on. A field added at the end of the record changes the expected tail below.
    const std::string text = engine::ToJsonText(SaveGameData());
    const std::string begin =
        R"({"countSpin":0,"currentCharacter":{"partsId":[155,156,157,158,159,160],"isWeaponPart":false},)"
        R"("currentEnemy":{"partsId":[0,1,2,3,4,5],"isWeaponPart":false},"partsUnlock":[],"needRandomEnemy":true,)";
    EXPECT_EQ(text.substr(0, begin.size()), begin);
    // The rest follows field order; spot-check the values whose defaults are not zero.
    EXPECT_NE(text.find(R"("ModeDifficult":[0,0,0,0,1],)"), std::string::npos);
    EXPECT_NE(text.find(R"("PurchaseData":{"_keys":[],"_values":[]},)"), std::string::npos);
    EXPECT_NE(text.find(R"("startTimeBP":-1,"endTimeBP":-1,)"), std::string::npos);
    EXPECT_NE(text.find(R"("offerMainSave":{"index":-1,)"), std::string::npos);
    const std::string end = R"("percentUpNpc":1,"listRarities":[0],"isClaimedGrandRewardInVictory":false})";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(SaveGameDataText, PlayedRecordRoundTripsEveryField) {
    const SaveGameData played = PlayedRecord();
    const std::string text = engine::ToJsonText(played);
    Warnings warnings;
    SaveGameData back = SaveGameData::FromSavedText(text, kLimits, warnings);
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list when the check passes.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // Comparing the two texts covers every field that is written, without naming them one by one.
    EXPECT_EQ(engine::ToJsonText(back), text);
    EXPECT_EQ(back.PurchaseData.begin()->first, "weaponpack"); // map order kept
    EXPECT_TRUE(back.currentCharacter->isWeaponPart);
    EXPECT_FALSE(back.currentCharacter->isFullPartChar()) << "the full-set flag lives only in memory";
    EXPECT_FLOAT_EQ(back.percentUpNpc, 1.35f);
    // Compared as an exact integer: a detour through a double, with its 53 bits of precision,
    // could lose the low digits.
    EXPECT_EQ(back.offerMainSave.strStartTime, played.offerMainSave.strStartTime);
}

TEST(SaveGameDataText, OldRecordsGetTheNewFieldsDefaults) {
    Warnings warnings;
    SaveGameData d = SaveGameData::FromSavedText(R"({"SoftCurrency":40,"MatchCount":2})", kLimits, warnings);
    // A field that is absent takes its default silently; warnings are for values that are present
    // but unusable.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(d.SoftCurrency, 40);
    EXPECT_EQ(d.listRarities, std::vector<eRarity>{eRarity::Common});
    EXPECT_FLOAT_EQ(d.percentUpNpc, 1.0f);
    EXPECT_EQ(d.ModeDifficult, SaveGameData::DefaultModeDifficult());
    EXPECT_EQ(d.currentCharacter->partsId, SaveGameData::DefaultCharacterParts);
}

// A number too large for a double makes the text unreadable, as any other damage does: a new record and a
// warning, not an exception out of the reader.
TEST(SaveGameDataText, ANumberBeyondADoubleIsUnreadableText) {
    Warnings warnings;
    SaveGameData d;
    EXPECT_NO_THROW(d = SaveGameData::FromSavedText(R"({"SoftCurrency":1e999,"MatchCount":2})", kLimits, warnings));
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("not JSON"), std::string::npos) << warnings.front();
    // The text holds a readable MatchCount of 2, yet the new record's value is expected, because
    // unreadable text is dropped as a whole and not field by field.
    EXPECT_EQ(d.MatchCount, SaveGameData().MatchCount);
}

// The stored difficulty list follows its own rules: a short one grows with MEDIUM, a long one is cut.
TEST(SaveGameDataText, ModeDifficultLengthRules) {
    // Numbers are the stored enum values: 0 EASY, 1 MEDIUM, 2 HARD. An empty list is padded to
    // five times MEDIUM, which differs from a missing list: that one gets the new-player default
    // 0,0,0,0,1.
    struct Case {
        const char* stored;
        std::vector<int> expected;
    } cases[] = {
        {"[2,2,2]", {2, 2, 2, 1, 1}},
        {"[2,1,0,2,0,1]", {2, 1, 0, 2, 0}},
        {"[]", {1, 1, 1, 1, 1}},
        {"[0,0,0,0,2]", {0, 0, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        Warnings warnings;
        SaveGameData d =
            SaveGameData::FromSavedText(std::string(R"({"ModeDifficult":)") + c.stored + "}", kLimits, warnings);
        std::vector<int> got;
        for (auto v : d.ModeDifficult) got.push_back(static_cast<int>(v));
        EXPECT_EQ(got, c.expected) << c.stored;
    }
}

// One row of the damage table: an edit to the JSON of PlayedRecord, a check of the repaired
// record, and the exact number of warnings the repair must give.
struct DamageCase {
    const char* name;
    std::function<void(Json&)> damage;
    std::function<void(const SaveGameData&)> check;
    size_t warnings;
};

// A damaged record: what is out of range or unreadable is repaired, the rest of the played record survives.
class SaveGameDataRepair : public testing::TestWithParam<DamageCase> {};

TEST_P(SaveGameDataRepair, RepairsOnlyTheDamage) {
    const DamageCase& c = GetParam();
    Json json = engine::ToJson(PlayedRecord());
    c.damage(json);
    Warnings warnings;
    SaveGameData d = SaveGameData::FromSavedJson(json, kLimits, warnings);
    // An exact count catches a repair that goes unreported as well as a needless one. Two bad ids
    // in a build give two warnings, while filling two missing slots of a short build gives one.
    EXPECT_EQ(warnings.size(), c.warnings);
    c.check(d);
    // Whatever was damaged, these untouched fields come through.
    EXPECT_EQ(d.MatchCount, 41);
    EXPECT_EQ(d.StoryModeProgress, 17);
    EXPECT_EQ(d.reviveCount, 2);
    EXPECT_EQ(d.listPartStoryInfo.size(), 2u);
}

// Bad build slots are filled from the new-player build of the same side and slot: for the
// character, 9999 in slot 1 becomes 156 and -3 in slot 3 becomes 158; a four-part enemy build gets
// 4 and 5 at its end. Extra parts are cut. No row may damage a field that the shared checks of the
// test read.
const DamageCase kDamage[] = {
    {"PartIdsOutOfTable",
     [](Json& j) { j["currentCharacter"]["partsId"] = {30, 9999, 44, -3, 34, 35}; },
     [](const SaveGameData& d) { EXPECT_EQ(d.currentCharacter->partsId, (std::array{30, 156, 44, 158, 34, 35})); }, 2},
    {"BuildTooShort",
     [](Json& j) { j["currentEnemy"]["partsId"] = {60, 61, 62, 63}; },
     [](const SaveGameData& d) { EXPECT_EQ(d.currentEnemy->partsId, (std::array{60, 61, 62, 63, 4, 5})); }, 1},
    {"BuildTooLong",
     [](Json& j) { j["currentEnemy"]["partsId"] = {60, 61, 62, 63, 64, 65, 66, 67}; },
     [](const SaveGameData& d) { EXPECT_EQ(d.currentEnemy->partsId, (std::array{60, 61, 62, 63, 64, 65})); }, 1},
    {"BuildNull",
     [](Json& j) { j["currentCharacter"] = nullptr; },
     [](const SaveGameData& d) { EXPECT_EQ(d.currentCharacter->partsId, SaveGameData::DefaultCharacterParts); }, 1},
    {"UnlockOfUnknownPart",
     [](Json& j) { j["partsUnlock"][1]["partId"] = 700; },
     [](const SaveGameData& d) {
         // The unusable entry is removed, not replaced, so part 12 moves up from index 2 to index
         // 1. The ASSERT guards that index.
         ASSERT_EQ(d.partsUnlock.size(), 2u);
         EXPECT_EQ(*d.partsUnlock[1], (PartUnlockSave{12, 5, true}));
     }, 1},
    {"UnlockNotAnObject",
     [](Json& j) { j["partsUnlock"][0] = 5; },
     [](const SaveGameData& d) { EXPECT_EQ(d.partsUnlock.size(), 2u); }, 1},
    {"UnknownGameMode",
     [](Json& j) { j["CurrentGameMode"] = 9; },
     [](const SaveGameData& d) { EXPECT_EQ(d.CurrentGameMode, GameMode::VERSUS); }, 1},
    {"UnknownDifficulty",
     [](Json& j) { j["ModeDifficult"] = {2, 7, 1, 0, -1}; },
     [](const SaveGameData& d) {
         // A bad difficulty takes the default of its own position: 7 in slot 1 becomes EASY and -1
         // in slot 4 becomes MEDIUM, as in 0,0,0,0,1. This differs from the padding of a short
         // list, which is MEDIUM throughout.
         EXPECT_EQ(d.ModeDifficult, (std::vector{GameDifficult::HARD, GameDifficult::EASY, GameDifficult::MEDIUM,
                                                 GameDifficult::EASY, GameDifficult::MEDIUM}));
     }, 2},
    {"UnknownRarity",
     [](Json& j) { j["listRarities"] = {0, 9, 1, -1}; },
     [](const SaveGameData& d) { EXPECT_EQ(d.listRarities, (std::vector{eRarity::Common, eRarity::Rare})); }, 2},
    {"ClaimListsOfDifferentLengths",
     [](Json& j) { j["listClaimedBP_New_Special"] = {true}; },
     [](const SaveGameData& d) {
         // The two claim lists must be equally long. The shorter one is padded with false to
         // length 3, so existing claims stay and none is invented.
         EXPECT_EQ(d.listClaimedBP_New_Normal, (std::vector<bool>{true, false, true}));
         EXPECT_EQ(d.listClaimedBP_New_Special, (std::vector<bool>{true, false, false}));
     }, 1},
    {"ClaimOfWrongType",
     [](Json& j) { j["listClaimedBP_New_Normal"][0] = "yes"; },
     [](const SaveGameData& d) { EXPECT_EQ(d.listClaimedBP_New_Normal, (std::vector<bool>{false, false, true})); }, 1},
    {"BigBossOutOfTable",
     [](Json& j) { j["indexBigBoss"] = 3; },
     [](const SaveGameData& d) { EXPECT_EQ(d.indexBigBoss, 0); }, 1},
    {"OfferOutOfTable",
     [](Json& j) {
         j["offerMainSave"]["index"] = 4;
         j["offerMainSave"]["boughtList"] = {0, 8, 1};
     },
     [](const SaveGameData& d) {
         // Each bad value is repaired on its own: index 4 falls back to -1, meaning one warning,
         // and the unknown 8 is taken out of boughtList for the second. The rest of the offer,
         // such as countShow, is kept.
         EXPECT_EQ(d.offerMainSave.index, -1);
         EXPECT_EQ(d.offerMainSave.boughtList, (std::vector{0, 1}));
         EXPECT_EQ(d.offerMainSave.countShow, 4);
     }, 2},
    {"CoinsOfWrongType",
     [](Json& j) { j["SoftCurrency"] = "lots"; },
     [](const SaveGameData& d) {
         EXPECT_EQ(d.SoftCurrency, 0);
         EXPECT_EQ(d.HardCurrency, 7);
     }, 1},
    {"CoinsBeyondInt",
     [](Json& j) { j["SoftCurrency"] = 5000000000LL; },
     [](const SaveGameData& d) { EXPECT_EQ(d.SoftCurrency, 0); }, 1},
    {"NegativeBalances",
     [](Json& j) {
         // Both values fit a 32-bit int, the second being its minimum, so it is the sign that gets
         // them reset to 0. The 5000000000 of the row above fails by size instead.
         j["SoftCurrency"] = -250;
         j["HardCurrency"] = -2147483648LL;
     },
     [](const SaveGameData& d) {
         EXPECT_EQ(d.SoftCurrency, 0);
         EXPECT_EQ(d.HardCurrency, 0);
     }, 2},
    {"MapOfWrongShape",
     [](Json& j) { j["PurchaseData"] = Json::object({{"_keys", {"weaponpack"}}, {"_values", Json::array()}}); },
     [](const SaveGameData& d) { EXPECT_TRUE(d.PurchaseData.Empty()); }, 1},
};

INSTANTIATE_TEST_SUITE_P(Damaged, SaveGameDataRepair, testing::ValuesIn(kDamage),
                         kftest::CaseName());

TEST(SaveGameDataText, TextThatIsNoRecordStartsANewOne) {
    // The first text is cut off; the other two are valid JSON whose top level is not an object.
    // They end alike, in one warning and a record whose text equals a new player's.
    for (const char* text : {"{\"SoftCurrency\":", "[1,2,3]", "\"hello\""}) {
        Warnings warnings;
        SaveGameData d = SaveGameData::FromSavedText(text, kLimits, warnings);
        EXPECT_EQ(warnings.size(), 1u) << text;
        EXPECT_EQ(engine::ToJsonText(d), engine::ToJsonText(SaveGameData())) << text;
    }
}

} // namespace

namespace {

TEST(OfferMainSaveDates, TimesKeepTheirKindInTheTopBits) {
    // Microseconds since 1970, here 12:00 UTC on 1 June 2024, followed by the zone offset in
    // seconds. The offset is what converts the Local case.
    engine::Clock::SetFixed(1'717'243'200'000'000, 2 * 3600); // a zone two hours ahead of UTC
    struct Case {
        DateTime date;
        uint64_t kindBits;
    } cases[] = {
        {DateTime(2024, 6, 1, 14, 30, 0, 0, DateTimeKind::Local), 2},
        {DateTime(2024, 6, 1, 12, 30, 0, 0, DateTimeKind::Utc), 1},
        {DateTime(2024, 6, 1, 12, 30, 0, 0, DateTimeKind::Unspecified), 0},
    };
    for (const auto& c : cases) {
        OfferMainSave save;
        save.SetStartTime(c.date);
        save.SetEndTime(c.date.AddDays(1));
        // The cast comes before the shift because kind 2 makes the stored number negative; a
        // signed shift would copy the sign bit and give -2.
        EXPECT_EQ(static_cast<uint64_t>(save.strStartTime) >> 62, c.kindBits);
        EXPECT_EQ(save.startTime(), c.date);
        EXPECT_EQ(save.startTime().Kind(), c.date.Kind());
        EXPECT_EQ(save.endTime() - save.startTime(), TimeSpan::FromDays(1));
    }
    // A local time is stored as its UTC ticks: 14:30 two hours ahead is 12:30 UTC.
    OfferMainSave local;
    local.SetStartTime(cases[0].date);
    // The mask clears the two kind bits and leaves the 62 bits of ticks.
    EXPECT_EQ(local.strStartTime & ((int64_t(1) << 62) - 1), cases[1].date.Ticks());
    // The fixed clock is process-wide and would leak into later tests. The checks above are
    // EXPECTs, so a failed one still reaches this reset.
    engine::Clock::Reset();
}

} // namespace
