/*
 * Checks the path of a sheet from CSV text to typed records, and from a table's ids to the request
 * that fetches the text. Text is split into lines, lines into cells, and cells are converted into
 * the fields their headers name; each stage is tested alone before whole imports are. The network
 * tests use a scripted service first and then the engine's own HTTP client and URL opener.
 * ReadSheet keeps its host and service in static state, so tests reset it around their use. A
 * failed download or a cell that does not parse must leave a table's old records in place.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "data/record/RewardData.h"
#include "data/tables/ConfigOffer.h"
#include "data/tables/ReadSheet.h"
#include "data/tables/TableEnums.h"
#include "data/tables/ZRDataTable.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "support/CaseNames.h"
#include "support/TempFolder.h"

namespace {

using kftest::operator<<; // cases print as their names

// A record with one field for each kind of cell the import converts. The defaults are mostly
// unusual values, so a field that was skipped can be told from one that was set to zero or empty.
struct SheetRow {
    int32_t id = -1;
    std::string name = "default";
    float speed = 0.5f;
    bool active = false;
    ePartType part = ePartType::Body;
    glm::vec2 range{9, 9};
    glm::vec3 pos{9, 9, 9};
    ColorRGBA tint{1, 1, 1, 1};
    std::vector<int32_t> counts;
    std::vector<std::string> tags;
    std::vector<eRarity> rarities;
    SpriteRef icon{"keep_me"};
    std::vector<SpriteRef> icons{{"keep_too"}};
    int64_t big = 0;

    // Headers are matched with these names, so kHeader below has to spell them the same way. A
    // header that matches none of them is skipped without an error.
    KF_FIELDS(SheetRow, id, name, speed, active, part, range, pos, tint, counts, tags, rarities, icon, icons, big)
};

// Holds a field that is itself a record, which a single cell cannot express.
struct RecordWithNested {
    int32_t id = 0;
    RewardData reward;
    KF_FIELDS(RecordWithNested, id, reward)
};

// ---- splitting ---------------------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SmartSplitCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SmartSplitCases, SplitsLinesAndDropsQuotes) {
    EXPECT_EQ(ReadSheet::SmartSplit(GetParam().text), GetParam().lines) << GetParam().name;
}

// CR LF counts as one line end, so "a,b\r\nc,d" gives two lines and not three. A final line break
// leaves an empty last line. Quotes protect the breaks inside them but are removed, so the result
// can contain line breaks, and its commas no longer show which of them were quoted.
INSTANTIATE_TEST_SUITE_P(
    Lines, SmartSplitCases,
    ::testing::Values(SplitCase{"CR LF leaves no part of the separator", "a,b\r\nc,d", {"a,b", "c,d"}},
                      SplitCase{"a lone CR ends a line", "a\rb", {"a", "b"}},
                      SplitCase{"a lone LF ends a line too", "a\nb\n", {"a", "b", ""}},
                      SplitCase{"the last line is kept when empty", "a\r\n", {"a", ""}},
                      SplitCase{"empty text is one empty line", "", {""}},
                      SplitCase{"quotes go, line breaks inside them stay", "\"x\r\ny\",z", {"x\r\ny,z"}},
                      SplitCase{"a doubled quote inside quotes is one quote", "\"say \"\"hi\"\"\"", {"say \"hi\""}}),
    kftest::CaseName());

struct CellCase {
    const char* name;
    std::string line;
    std::vector<std::string> cells;
};

class SplitCsvLineCases : public ::testing::TestWithParam<CellCase> {};

TEST_P(SplitCsvLineCases, FollowsTheCellPattern) {
    EXPECT_EQ(ReadSheet::SplitCsvLine(GetParam().line), GetParam().cells) << GetParam().name;
}

// A cell needs text or a comma after it: ",a,,b" has four cells, but "a,b," only two because
// nothing follows the last comma. A quoted run ends its cell even without a comma, so "q" and x
// become separate cells. Doubled quotes stay doubled here; SmartSplit is the stage that reduces
// them to one.
INSTANTIATE_TEST_SUITE_P(
    Cells, SplitCsvLineCases,
    ::testing::Values(CellCase{"plain cells", "a,b,c", {"a", "b", "c"}},
                      CellCase{"empty cells before commas", ",a,,b", {"", "a", "", "b"}},
                      CellCase{"a trailing comma adds no cell", "a,b,", {"a", "b"}},
                      CellCase{"an empty line has no cells", "", {}},
                      CellCase{"a quoted run inside the line", "\"q\"x,y", {"q", "x", "y"}},
                      CellCase{"a run with doubled quotes keeps them", "\"a\"\"b\",c", {"a\"\"b", "c"}}),
    kftest::CaseName());

TEST(ReadSheetGrid, QuotedCommaSplitsIntoTwoCellsAndGridHasSpareRowAndColumn) {
    // The quotes are gone after the line split, so the comma inside them separates cells.
    SheetRows rows = ReadSheet::ParseTable("id,name\r\n\"1,2\",x");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].size(), 4u); // the widest line (3 cells) plus one spare column
    EXPECT_EQ(rows[1][0], std::optional<std::string>("1"));
    EXPECT_EQ(rows[1][1], std::optional<std::string>("2"));
    EXPECT_EQ(rows[1][2], std::optional<std::string>("x"));
    EXPECT_FALSE(rows[0][2].has_value()); // absent cells are null
    // This grid is indexed by column and then line, the other way round from the rows of
    // ParseTable.
    SheetGrid grid = ReadSheet::SplitCsvGrid("a\r\nb");
    ASSERT_EQ(grid.size(), 2u);       // columns: 1 + 1
    ASSERT_EQ(grid[0].size(), 3u);    // lines: 2 + 1
    EXPECT_FALSE(grid[0][2].has_value());
}

// ---- records -------------------------------------------------------------------------------------------------

struct RecordCase {
    const char* name;
    std::string csv;
    size_t count;
    // May be null for cases that only check the number of records.
    std::function<void(const std::vector<SheetRow>&)> check;
};

class RecordCases : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordCases, ImportsTheRows) {
    const auto& c = GetParam();
    std::vector<SheetRow> rows = ReadSheet::RecordsFromCsv<SheetRow>(c.csv);
    // Has to stop the test on a wrong count, because the checks index into the rows without
    // testing the size.
    ASSERT_EQ(rows.size(), c.count) << c.name;
    if (c.check) c.check(rows);
}

const std::string kHeader = "id,name,speed,active,part,range,pos,tint,counts,tags,rarities,icon,icons,big\r\n";
// Texts such as "the id" would fail as numbers, so an import that took this row for a record would
// throw. The sample vector uses a semicolon because a comma would end the cell.
const std::string kNotes = "the id,shown name,units/s,on?,slot,(min;max),xyz,html,lines,lines,lines,sprite,sprites,long\r\n";

// The header row picks the columns, the second row is skipped, and records start at the third.
// Rows may be shorter than the header, as in "1,a", and the fields without a cell keep their
// defaults. A blank first cell ends the import for good: in that case the complete row "5,e" after
// it is not read either.
INSTANTIATE_TEST_SUITE_P(
    Csv, RecordCases,
    ::testing::Values(
        RecordCase{"row 1 holds notes and is never a record",
                   kHeader + kNotes + "7,Corvin,1.5,True,R_Hand,(1.5;2),(1;2;3),#FF000080,,,,x,,9000000000\r\n", 1,
                   [](const auto& r) {
                       EXPECT_EQ(r[0].id, 7);
                       EXPECT_EQ(r[0].name, "Corvin");
                       EXPECT_FLOAT_EQ(r[0].speed, 1.5f);
                       EXPECT_TRUE(r[0].active);
                       EXPECT_EQ(r[0].part, ePartType::R_Hand);
                       // Larger than the 32-bit maximum of 2147483647, so the value survives only
                       // if the field is read as 64 bits.
                       EXPECT_EQ(r[0].big, 9000000000LL);
                       EXPECT_FLOAT_EQ(r[0].range.y, 2.0f);
                       EXPECT_FLOAT_EQ(r[0].pos.z, 3.0f);
                       // The last two digits are alpha: hex 80 is 128, and 128 / 255 is about
                       // 0.502.
                       EXPECT_FLOAT_EQ(r[0].tint.a, 128.0f / 255.0f);
                       EXPECT_EQ(r[0].icon.name, "keep_me"); // engine references are wired in the tool
                       EXPECT_EQ(r[0].icons.size(), 1u);
                   }},
        RecordCase{"a blank first cell ends the import",
                   kHeader + kNotes + "1,a\r\n2,b\r\n3,c\r\n,d\r\n5,e\r\n", 3,
                   [](const auto& r) { EXPECT_EQ(r[2].name, "c"); }},
        RecordCase{"a list cell of three lines gives three integers",
                   "id,counts\r\nnotes,\r\n1,\"3\n5\n7\"\r\n", 1,
                   [](const auto& r) { EXPECT_EQ(r[0].counts, (std::vector<int32_t>{3, 5, 7})); }},
        RecordCase{"a string list drops the empty line between two values",
                   "id,tags\r\nnotes,\r\n1,\"fast\n\nstrong\"\r\n", 1,
                   [](const auto& r) { EXPECT_EQ(r[0].tags, (std::vector<std::string>{"fast", "strong"})); }},
        RecordCase{"an enum list by value names",
                   "id,rarities\r\nnotes,\r\n1,\"Common\r\nEpic\"\r\n", 1,
                   [](const auto& r) { EXPECT_EQ(r[0].rarities, (std::vector<eRarity>{eRarity::Common, eRarity::Epic})); }},
        RecordCase{"a header naming no field is skipped",
                   "id,hp,name\r\nnotes,,\r\n4,900,Gale\r\n", 1,
                   [](const auto& r) {
                       EXPECT_EQ(r[0].id, 4);
                       // The unknown hp column is passed over without shifting the ones after it,
                       // so "Gale" and not "900" becomes the name.
                       EXPECT_EQ(r[0].name, "Gale");
                   }},
        RecordCase{"an empty cell keeps the default, a vector drops its brackets",
                   "id,name,range\r\nnotes,,\r\n2,,(0.25;1)\r\n3,x,\r\n", 2,
                   [](const auto& r) {
                       EXPECT_EQ(r[0].name, "default");
                       EXPECT_FLOAT_EQ(r[0].range.x, 0.25f);
                       EXPECT_FLOAT_EQ(r[0].range.y, 1.0f);
                       // The 9 is the default from SheetRow, kept because the second row's cell is
                       // empty.
                       EXPECT_FLOAT_EQ(r[1].range.x, 9.0f);
                   }},
        RecordCase{"a colour that does not parse is transparent black",
                   "id,tint\r\nnotes,\r\n1,not-a-colour\r\n2,red\r\n3,#F00\r\n4, #FF0000\r\n5,#00FF0080\r\n", 5,
                   [](const auto& r) {
                       // Unlike a bad number, a bad colour does not stop the import. It still
                       // replaces the field's default of opaque white, so it differs from an empty
                       // cell.
                       EXPECT_EQ(r[0].tint, ColorRGBA{});
                       EXPECT_EQ(r[1].tint, (ColorRGBA{1, 0, 0, 1}));
                       EXPECT_EQ(r[2].tint, ColorRGBA{}) << "three digits are no HTML colour";
                       EXPECT_EQ(r[3].tint, ColorRGBA{}) << "the cell is taken as it is";
                       EXPECT_EQ(r[4].tint, (ColorRGBA{0, 1, 0, 128.0f / 255.0f}));
                   }},
        RecordCase{"booleans in any letter case", "id,active\r\nnotes,\r\n1,tRUE\r\n2,FALSE\r\n", 2,
                   [](const auto& r) {
                       EXPECT_TRUE(r[0].active);
                       EXPECT_FALSE(r[1].active);
                   }},
        RecordCase{"files saved with plain LF import the same", "id,name\nnotes,x\n1,a\n2,b\n", 2,
                   [](const auto& r) { EXPECT_EQ(r[1].name, "b"); }},
        RecordCase{"an empty text is an empty list", "", 0, nullptr},
        RecordCase{"headers only", "id,name\r\n", 0, nullptr}),
    kftest::CaseName());

// Colour texts in tables: '#' and 6 or 8 hex digits, or an HTML colour name; nothing else is a colour.
TEST(TableColours, HtmlFormsAndNames) {
    struct Case {
        const char* text;
        // Empty when the text is no colour. "clear" does have a value, one with alpha 0, so
        // callers can tell the two apart.
        std::optional<ColorRGBA> colour;
    };
    // Short forms such as "#F00", a missing '#' and a leading space are refused, while names match
    // in any letter case seen here: "Green" and "yellow" both parse. Green is the darker HTML one,
    // 128 / 255 = 0.501961.
    const Case cases[] = {
        {"#FF000080", ColorRGBA{1, 0, 0, 128.0f / 255.0f}},
        {"#00ff00", ColorRGBA{0, 1, 0, 1}},
        {"#F00", std::nullopt},
        {"#0F08", std::nullopt},
        {" #FF0000", std::nullopt},
        {"Green", ColorRGBA{0, 0.501961f, 0, 1}},
        {"yellow", ColorRGBA{1, 1, 0, 1}},
        {"clear", ColorRGBA{0, 0, 0, 0}},
        {"FF0000", std::nullopt},
        {"bad", std::nullopt},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorRGBA::ParseHtml(c.text), c.colour) << c.text;
    // Writing and reading back must agree: 0.2 * 255 = 51 is hex 33, 0.4 gives 102 or 66, and 0.6
    // gives 153 or 99, followed by FF for full alpha.
    EXPECT_EQ(ColorRGBA::ParseHtml(ColorRGBA{0.2f, 0.4f, 0.6f, 1}.ToHtml())->ToHtml(), "#336699FF");
}

struct BadCellCase {
    const char* name;
    std::string csv;
    // A part of the message that must appear, such as the column or the text of the cell, so the
    // wording around it may change.
    std::string fragment;
};

class BadCells : public ::testing::TestWithParam<BadCellCase> {};

TEST_P(BadCells, StopTheImportNamingRowColumnAndCell) {
    try {
        ReadSheet::RecordsFromCsv<SheetRow>(GetParam().csv);
        // Reached only if the import accepted the bad cell. An exception of another type is not
        // caught below and fails the test as well.
        FAIL() << GetParam().name << ": expected an error";
    } catch (const SheetImportError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
    }
}

// Rows are counted from 0 with the header and notes included, so the first record is row 2. The
// whole cell has to be a number, which is why "1x" and "1.5.2" fail instead of reading as 1 and
// 1.5. The quoted "(1.5,2)" loses its quotes in the line split, then breaks at the comma, and the
// error shows the half cell "(1.5".
INSTANTIATE_TEST_SUITE_P(
    Errors, BadCells,
    ::testing::Values(BadCellCase{"not a number", "id\r\nn\r\n1x\r\n", "row 2, column 'id': '1x'"},
                      BadCellCase{"out of range", "id\r\nn\r\n99999999999\r\n", "'99999999999'"},
                      BadCellCase{"not a decimal number", "id,speed\r\nn,\r\n1,1.5.2\r\n", "column 'speed'"},
                      BadCellCase{"a quoted comma splits a vector cell in two", "id,range\r\nn,\r\n1,\"(1.5,2)\"\r\n", "'(1.5'"},
                      BadCellCase{"not a boolean", "id,active\r\nn,\r\n1,yes\r\n", "True or False"},
                      BadCellCase{"not an enum value", "id,part\r\nn,\r\n1,Tail\r\n", "'Tail'"},
                      BadCellCase{"a short vector", "id,pos\r\nn,\r\n1,(1;2)\r\n", "column 'pos'"},
                      BadCellCase{"a bad list item", "id,counts\r\nn,\r\n1,\"3\nx\"\r\n", "column 'counts'"}),
    kftest::CaseName());

TEST(ReadSheetRecords, NestedRecordFieldHasNoTextForm) {
    EXPECT_THROW(ReadSheet::RecordsFromCsv<RecordWithNested>("id,reward\r\nn,\r\n1,COIN\r\n"), SheetImportError);
    // The same column passes with an empty cell, because empty cells are skipped before a
    // conversion is tried.
    EXPECT_NO_THROW(ReadSheet::RecordsFromCsv<RecordWithNested>("id,reward\r\nn,\r\n1,\r\n"));
}

// A decimal comma for C++ streams; the C locale is switched too when the machine has such a locale.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ReadSheetRecords, NumbersReadTheSameUnderACommaDecimalLocale) {
    // Copied into a string at once, since a later setlocale call may overwrite the text its
    // pointer refers to.
    const std::string savedC = std::setlocale(LC_ALL, nullptr) ? std::setlocale(LC_ALL, nullptr) : "C";
    // The new locale owns the facet and deletes it with its last copy, so there is no delete here.
    const std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Stops at the first name the machine knows. If none is installed, only the C++ streams run
    // with a decimal comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    auto rows = ReadSheet::RecordsFromCsv<SheetRow>("id,speed,range\r\nn,,\r\n1,2.75,(0.5;1.25)\r\n");
    // Both locales go back before the first assertion, because a failing ASSERT leaves the
    // function and would carry the decimal comma into later tests.
    std::locale::global(savedCpp);
    std::setlocale(LC_ALL, savedC.c_str());
    ASSERT_EQ(rows.size(), 1u);
    // A parser that followed the locale would stop at the point and read 2 instead of 2.75.
    EXPECT_FLOAT_EQ(rows[0].speed, 2.75f);
    EXPECT_FLOAT_EQ(rows[0].range.y, 1.25f);
}

// ---- network side --------------------------------------------------------------------------------------------

class ScriptedSheets : public ISheetService {
public:
    // Returned for each download until a test replaces it; it starts as a successful answer with
    // empty text.
    SheetDownload answer{true, 200, "", ""};
    std::vector<std::string> downloads;
    std::vector<double> timeouts;
    std::vector<std::string> opened;

    // Notes the address and timeout and hands back the prepared answer without any network access.
    // An empty downloads list therefore proves that the request was stopped before it reached the
    // service.
    SheetDownload Download(const std::string& url, double timeoutSeconds) override {
        downloads.push_back(url);
        timeouts.push_back(timeoutSeconds);
        return answer;
    }
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// Gives each test a table with valid ids, one old record and a scripted service, but no host.
// Tests that expect a request have to set the host themselves. The static state of ReadSheet is
// cleared on both sides, so neither host nor service passes from one test to the next.
class SheetSync : public ::testing::Test {
protected:
    void SetUp() override {
        ReadSheet::ResetForTests();
        service = std::make_shared<ScriptedSheets>();
        // The fixture keeps its own shared pointer, so the recorded calls can be read after the
        // sync.
        ReadSheet::SetService(service);
        table.primaryKeyName = "id";
        table.sheetId = "Sheet_Id-42";
        table.gridId = "1234";
        table.records.push_back(SheetRow{});
        // A marker that shows whether a sync kept or replaced the records.
        table.records[0].name = "old";
    }
    void TearDown() override { ReadSheet::ResetForTests(); }

    std::shared_ptr<ScriptedSheets> service;
    ZRDataTable<SheetRow> table;
    engine::LogCapture log;
};

TEST_F(SheetSync, WithoutAHostNoRequestIsMadeAndTheRecordsStay) {
    table.Sync();
    // A service is installed, so the missing host alone must prevent the request.
    EXPECT_TRUE(service->downloads.empty());
    ASSERT_EQ(table.records.size(), 1u);
    EXPECT_EQ(table.records[0].name, "old");
    EXPECT_FALSE(table.Changed());
    EXPECT_TRUE(log.Contains("no spreadsheet host"));
}

TEST_F(SheetSync, ADownloadRefillsTheRecordsInSheetOrder) {
    // Given without a final slash here and with one in other tests; the address must come out with
    // exactly one slash in both cases.
    ReadSheet::SetHost("https://sheets.test");
    service->answer.text = "id,name\r\nnotes,\r\n3,c\r\n1,a\r\n";
    table.Sync();
    ASSERT_EQ(service->downloads.size(), 1u);
    EXPECT_EQ(service->downloads[0],
              "https://sheets.test/spreadsheet/ccc?key=Sheet_Id-42&usp=sharing&output=csv&id=KEY&gid=1234");
    // Only requires that a limit is passed on; its length is left open.
    EXPECT_GT(service->timeouts[0], 0.0);
    // The old record is gone: a sync replaces the list instead of adding to it or merging by id.
    ASSERT_EQ(table.records.size(), 2u);
    // Id 3 stays before id 1, so the primary key does not sort the rows.
    EXPECT_EQ(table.records[0].id, 3);
    EXPECT_EQ(table.records[1].name, "a");
    EXPECT_TRUE(table.Changed());
}

TEST_F(SheetSync, FailuresKeepTheOldRecords) {
    ReadSheet::SetHost("https://sheets.test/");
    // First kind of failure: the download itself fails, and its text "busy" must not be read as a
    // sheet.
    service->answer = SheetDownload{false, 503, "busy", "service unavailable"};
    table.Sync();
    EXPECT_EQ(table.records[0].name, "old");
    // Second kind: the download succeeds but "seven" is no integer. The old records survive only
    // if the new list is complete before it replaces them.
    service->answer = SheetDownload{true, 200, "id\r\nn\r\nseven\r\n", ""};
    table.Sync();
    EXPECT_EQ(table.records[0].name, "old");
    EXPECT_FALSE(table.Changed());
    // At least one error for each of the two failed syncs.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(SheetSync, IdsThatDoNotBelongInAnAddressAreRefused) {
    ReadSheet::SetHost("https://sheets.test/");
    // '&' and '#' would add a parameter and cut off the rest of the address. The grid id is still
    // the valid one from SetUp, so the sheet id alone causes the refusal.
    table.sheetId = "abc&gid=0#";
    table.Sync();
    table.gridId = "12/../edit";
    // Made valid again so that only the grid id can be what stops OpenSheet, which has to check
    // the ids just as Sync does.
    table.sheetId = "ok";
    table.OpenSheet();
    EXPECT_TRUE(service->downloads.empty());
    EXPECT_TRUE(service->opened.empty());
}

TEST_F(SheetSync, OpenSheetOpensTheTabsEditPage) {
    ReadSheet::SetHost("https://sheets.test");
    table.OpenSheet();
    ASSERT_EQ(service->opened.size(), 1u);
    // The edit page has a path of its own and names the tab after '#', where the CSV download
    // passes it as a query parameter.
    EXPECT_EQ(service->opened[0], "https://sheets.test/spreadsheets/d/Sheet_Id-42/edit#gid=1234");
}

TEST_F(SheetSync, OfferTablesImportRowsAndBuildOffers) {
    ReadSheet::SetHost("https://sheets.test");
    // Covers both ends: a first row with nearly each column filled and a second with most left
    // empty. Semicolons join the rewards of one item, since a comma would start the next cell.
    service->answer.text =
        "Level,PopupType,Item1,Item2,Item3,Duration,PriceGlobal,PriceCN,Percent,Description,scale,FreeFirstItem\r\n"
        "notes,,,,,,,,,,,\r\n"
        "main_1,REWARD_4,Part-12;Coin-500,,Booster-HP,3.00:00:00,Ads-3,Ads-5,50-30-20,OFFER_ONE,1.25,true\r\n"
        "main_2,NONE,,,,,Coin-900,,,OFFER_TWO,,\r\n";
    ConfigOffer levelOffers, mainOffers;
    // A row in the second table that must survive the sync of the first, even though both have the
    // same type.
    mainOffers.records.emplace_back();
    mainOffers.records[0].level = "untouched";
    levelOffers.Sync();
    ASSERT_EQ(levelOffers.records.size(), 2u);
    const LevelOfferInfo& o = levelOffers.records[0];
    EXPECT_EQ(o.level, "main_1");
    EXPECT_EQ(o.popupType, PopupType::REWARD_4);
    // Item1 and Item3 become items 0 and 1, so an item's position does not tell which column it
    // came from.
    ASSERT_EQ(o.items.size(), 2u); // the empty Item2 leaves no gap
    ASSERT_EQ(o.items[0].rewards.size(), 2u);
    EXPECT_EQ(o.items[0].rewards[0].rewardType, OfferRewardType::Part);
    EXPECT_EQ(o.items[0].rewards[0].intValue(), 12);
    EXPECT_EQ(o.items[1].rewards[0].value, "HP");
    // Only the amount is kept: "Ads-3" becomes "3", while "Coin-900" in the second row leaves the
    // price empty.
    EXPECT_EQ(o.price, "3");
    EXPECT_EQ(o.priceChina, "5");
    EXPECT_EQ(o.percents, (std::vector<int32_t>{50, 30, 20}));
    EXPECT_FLOAT_EQ(o.scale, 1.25f);
    EXPECT_TRUE(o.isFreeFirstItem);
    EXPECT_EQ(levelOffers.records[1].price, ""); // a price without ads is no ad price
    EXPECT_TRUE(levelOffers.Changed());
    // The other asset of the same type is its own table.
    ASSERT_EQ(mainOffers.records.size(), 1u);
    EXPECT_EQ(mainOffers.records[0].level, "untouched");

    // A successful answer without text is a valid empty sheet, unlike a failed download, which
    // keeps the records.
    service->answer.text = "";
    levelOffers.Sync();
    EXPECT_TRUE(levelOffers.records.empty()); // an empty tab empties the table

    mainOffers.records[0].level = "kept";
    // "Gem" is no reward kind, so the row is read but building the offer from it fails. The old
    // offers may be replaced only after the new ones have been built.
    service->answer.text = "Level,Item1\r\nn,\r\nx,Gem-5\r\n";
    mainOffers.Sync();
    EXPECT_EQ(mainOffers.records[0].level, "kept"); // a malformed item keeps the old offers
}

} // namespace

namespace {

// In the running game the import goes through the engine's HTTP client and URL opener, and its address comes
// from the settings.
TEST(SheetSyncThroughTheEngine, UsesTheSettingsAddressTheHttpClientAndTheUrlOpener) {
    // Drops any service or host set by an earlier test, so that the sync has to use the engine's
    // client and the address from the settings.
    ReadSheet::ResetForTests();
    engine::Engine engine;
    kftest::TempFolder dir;
    // Must come before the sync, which reads the host from these settings and sends its request
    // through the client installed here.
    engine::PlatformServices::InstallTestDoubles(engine, dir.Path(),
                                                 engine::Json{{"endpoints", {{"spreadsheet", "https://sheets.test/"}}}});
    auto* http = dynamic_cast<engine::ScriptedHttpClient*>(&engine::PlatformServices::GetHttp());
    ASSERT_NE(http, nullptr);
    const std::string url = "https://sheets.test/spreadsheet/ccc?key=abc&usp=sharing&output=csv&id=KEY&gid=7";
    engine::HttpResponse answer;
    answer.status = 200;
    answer.body = "id,name\r\nnotes,\r\n1,one\r\n";
    // Tied to this exact address, so an address built differently would not get the rows.
    http->Answer(url, answer);

    ZRDataTable<SheetRow> table;
    table.sheetId = "abc";
    table.gridId = "7";
    table.Sync();
    // One sync makes one request, with no second try or probe before it.
    ASSERT_EQ(http->Requests().size(), 1u);
    EXPECT_EQ(http->Requests()[0].url, url);
    EXPECT_GT(http->Requests()[0].timeoutSeconds, 0.0);
    ASSERT_EQ(table.records.size(), 1u);
    EXPECT_EQ(table.records[0].name, "one");

    table.OpenSheet();
    auto* opener = dynamic_cast<engine::RecordingUrlOpener*>(&engine::PlatformServices::GetUrlOpener());
    // The cast also proves that the recording double is installed, so no real browser is opened by
    // this test.
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->Opened(), std::vector<std::string>{"https://sheets.test/spreadsheets/d/abc/edit#gid=7"});

    // A failed answer keeps the records.
    engine::HttpResponse failed;
    failed.status = 404;
    // Replaces the earlier answer for the same address, so the second sync of the unchanged table
    // fails.
    http->Answer(url, failed);
    // Starts only now, so the message found below must come from the failed sync.
    engine::LogCapture log;
    table.Sync();
    EXPECT_EQ(table.records[0].name, "one");
    EXPECT_TRUE(log.Contains("status 404"));
    ReadSheet::ResetForTests();
}

} // namespace

#include "framework/util/Utility.h"

namespace {

// The framework's own fetch of a tab's CSV: the body of a 200 answer, else empty, never an exception.
TEST(SheetCsvFetch, BodyOfAnOkAnswerElseEmpty) {
    struct Case {
        const char* name;
        const char* host;      // the "endpoints.spreadsheet" setting
        std::string fileId, tabId;
        int status;            // scripted answer; 0 = no answer (transport error)
        // Tells a refused call from a failed one: both give an empty text, but only the failed one
        // has reached the client.
        bool requested;
        std::string result;
    };
    const std::string body = "id,name\r\nnotes,\r\n1,one\r\n";
    const Case cases[] = {
        {"an OK answer gives its body", "https://sheets.test", "File_Id-9", "42", 200, true, body},
        {"another status gives nothing", "https://sheets.test/", "File_Id-9", "42", 404, true, ""},
        {"no answer gives nothing", "https://sheets.test/", "File_Id-9", "42", 0, true, ""},
        {"no host: no request", "", "File_Id-9", "42", 200, false, ""},
        {"a file id that would change the address: no request", "https://sheets.test/", "x/../y?", "42", 200, false, ""},
        {"a tab id that is not digits: no request", "https://sheets.test/", "File_Id-9", "4&a=b", 200, false, ""},
    };
    for (const auto& c : cases) {
        // A new engine and client for each case, so the settings, the prepared answer and the
        // request count start fresh.
        engine::Engine engine;
        kftest::TempFolder dir;
        engine::PlatformServices::InstallTestDoubles(engine, dir.Path(), engine::Json{{"endpoints", {{"spreadsheet", c.host}}}});
        auto* http = dynamic_cast<engine::ScriptedHttpClient*>(&engine::PlatformServices::GetHttp());
        ASSERT_NE(http, nullptr);
        engine::HttpResponse answer;
        answer.status = c.status;
        answer.body = c.status ? body : "";
        if (!c.status) answer.error = "refused";
        // Not tied to an address, so a wrongly built one would still be answered and then show up
        // in the URL check below.
        http->AnswerNext(answer);
        engine::LogCapture quiet;
        std::string text;
        // The assignment stands inside the macro, so an exception is reported with the case's name
        // and leaves text empty.
        EXPECT_NO_THROW(text = KFramework::Utility::GetSheetCSVData(c.fileId, c.tabId)) << c.name;
        EXPECT_EQ(text, c.result) << c.name;
        ASSERT_EQ(http->Requests().size(), c.requested ? 1u : 0u) << c.name;
        if (c.requested) {
            const auto& r = http->Requests()[0];
            // The cases that reach the client share one file and tab id, so a single address fits
            // them, whether or not the host ends in a slash.
            EXPECT_EQ(r.url, "https://sheets.test/spreadsheets/d/File_Id-9/export?format=csv&gid=42") << c.name;
            EXPECT_EQ(r.headers, (std::vector<std::pair<std::string, std::string>>{{"Accept", "text/csv"}})) << c.name;
            EXPECT_GT(r.timeoutSeconds, 0.0) << c.name;
        }
    }
    // Has to stand after the loop, where the last case's engine has already been destroyed at the
    // end of its scope.
    EXPECT_EQ(KFramework::Utility::GetSheetCSVData("File_Id-9", "42"), ""); // no engine running
}

} // namespace
