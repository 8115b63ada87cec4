/*
 * Presses the buttons of the cheat menu's offer panel and checks what reaches the save record,
 * GlobalInfo, the log and the canvas stack. The fixture fills two offer tables of different
 * lengths and writes small templates for the offer and win popups, so a test can see which popup
 * opened and with which row. A typical test opens the menu through Panel, types a level, presses a
 * button and reads the result. The panels, tables and probe keep their state in statics, so the
 * fixture clears them before and after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigOffer.h"
#include "data/tables/ISheetService.h"
#include "data/tables/ReadSheet.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTestEnv.h"
#include "screens/debug/CheatMenu.h"
#include "screens/debug/DebugPanels.h"
#include "screens/debug/OfferCheat.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "support/CaseNames.h"

using namespace KFramework;

// Stands in for the offer screen: keeps what it was opened with.
class OfferProbePopup : public BaseUIMenu {
public:
    // Static because the canvas builds the popup from a template and the test holds no instance.
    // The pointer is borrowed from a row of an offer table, so it is good only while that table
    // lives and its rows do not move.
    inline static const LevelOfferInfo* lastOffer = nullptr;
    inline static size_t lastParamCount = 0;
    // Parameter 0 is fetched as a pointer to the stored pointer, hence the two null checks: one
    // for an absent parameter list, one for an absent entry. Opening without parameters leaves a
    // count of 0 and no offer.
    void Init(const OptionalInitParams& p) override {
        BaseUIMenu::Init(p);
        lastParamCount = p ? p->size() : 0;
        const auto* offer = p ? InitParam::Get<const LevelOfferInfo*>(*p, 0) : nullptr;
        lastOffer = offer ? *offer : nullptr;
    }
};
// The registered name is what the "type" entry in the fixture's offer popup template refers to.
KF_REGISTER_COMPONENT(OfferProbePopup)

namespace {

using kftest::operator<<; // cases print as their names

// Notes each requested address and answers with an empty SheetDownload, which the reload test
// counts as a failed download.
class ScriptedSheets : public ISheetService {
public:
    std::vector<std::string> downloads;
    SheetDownload Download(const std::string& url, double) override {
        downloads.push_back(url);
        return {};
    }
    bool OpenUrl(const std::string&) override { return true; }
};

// Builds rows for levels "1" to count, so row 0 holds level "1". The grid id tells tables apart in
// a download address.
std::shared_ptr<ConfigOffer> OfferTable(int count, const std::string& gridId) {
    auto table = std::make_shared<ConfigOffer>();
    table->sheetId = "offers";
    table->gridId = gridId;
    for (int i = 0; i < count; ++i) {
        LevelOfferInfo offer;
        offer.level = std::to_string(i + 1);
        // A row of type NONE opens no popup, so the rows start with a type that does.
        offer.popupType = PopupType::PART_OFFER;
        table->records.push_back(offer);
    }
    return table;
}

class DebugPanelsTest : public kftest::MenuTest {
protected:
    // ResetStatics drops both offer tables, so it has to run before they are filled.
    void SetUp() override {
        MenuTest::SetUp();
        ResetStatics();
        DebugPanels::SetEnabled(true);
        // The lengths 12 and 3 differ so that the two buttons wrap at different places: level 14
        // and level 5 both land on row 1 of their own table.
        ConfigDataManager::configOffer = OfferTable(12, "100");
        ConfigDataManager::configOfferMain = OfferTable(3, "200");
        WriteScreen(GlobalInfo::UIOfferPopup, R"({"components":[{"type":"RectTransform"},{"type":"OfferProbePopup","_UILayer":2}]})");
        WriteScreen(GlobalInfo::UIWinPopup, R"({"components":[{"type":"RectTransform"},{"type":"BaseUIMenu","_UILayer":2}]})");
    }
    void TearDown() override {
        ResetStatics();
        MenuTest::TearDown();
    }
    // The probe's pointer is cleared together with the tables it points into, so no test starts
    // with a pointer to freed rows.
    static void ResetStatics() {
        DebugPanels::ResetForTests();
        CheatMenu::ResetForTests();
        GlobalInfo::ResetForTests();
        ReadSheet::ResetForTests();
        ConfigDataManager::configOffer.reset();
        ConfigDataManager::configOfferMain.reset();
        ConfigDataManager::configCharacters.reset();
        OfferProbePopup::lastOffer = nullptr;
        OfferProbePopup::lastParamCount = 0;
    }
    // Returns null when the menu refuses to open, so callers assert on the result before they use
    // it.
    OfferCheat* Panel() {
        auto* menu = CheatMenu::Open();
        if (!menu) return nullptr;
        return menu->GetGameObject()->GetComponentInChildren<OfferCheat>();
    }
    // Sets the text without raising the input's change event, which leaves the button press as the
    // thing being tested.
    static void Type(OfferCheat* panel, const std::string& text) { panel->inputOfferLevel->SetTextWithoutNotify(text); }
    static bool Shown(const std::string& id) { return CanvasManager::IsSpecificUIShown(id) != nullptr; }
};

TEST_F(DebugPanelsTest, TheShippedCheatMenuBuildsCleanlyWithThePanelWired) {
    auto templ = engine::Template::Load("UI/" + CheatMenu::Identifier);
    ASSERT_NE(templ, nullptr);
    const auto errors = templ->Check();
    // front() needs a non-empty list. The streamed message is evaluated only when the check fails,
    // and then there is at least one error.
    EXPECT_TRUE(errors.empty()) << errors.front().Text();
    OfferCheat* panel = Panel();
    ASSERT_NE(panel, nullptr);
    for (const auto* b : {&panel->buttonShowOffer, &panel->buttonShowOfferMain, &panel->buttonUpdateOfferConfig,
                          &panel->buttonShowWin, &panel->buttonShowLose, &panel->buttonSetLevel})
        EXPECT_TRUE(*b);
    EXPECT_TRUE(panel->inputOfferLevel);
}

// Covers both ways in: Open, which refuses and returns null, and a direct push, which goes round
// Open and so relies on the menu closing itself.
TEST_F(DebugPanelsTest, TheCheatMenuOpensOnlyInADebugRun) {
    DebugPanels::SetEnabled(false);
    engine::LogCapture log;
    EXPECT_EQ(CheatMenu::Open(), nullptr);
    EXPECT_FALSE(Shown(CheatMenu::Identifier));
    // A push from elsewhere closes it again at once.
    CanvasManager::Push(CheatMenu::Identifier);
    EXPECT_FALSE(Shown(CheatMenu::Identifier));
    EXPECT_TRUE(log.Contains("--debug"));

    DebugPanels::SetEnabled(true);
    EXPECT_NE(CheatMenu::Open(), nullptr);
    EXPECT_TRUE(Shown(CheatMenu::Identifier));
}

// The index counts from 0 while the text counts from 1, so "5" pairs with 4.
struct LevelCase {
    const char* name;
    const char* text;
    int index;
};

class LevelTextTest : public ::testing::TestWithParam<LevelCase> {};

// The whole text has to be a positive number that fits an int. "5a", " 5" and "2.5" are not cut
// down to 5 or 2, and 99999999999 neither wraps nor clamps: all of them give index 0.
TEST_P(LevelTextTest, ATypedLevelCountsFromOneAndAnythingElseIsLevelOne) {
    EXPECT_EQ(OfferCheat::LevelIndexOf(GetParam().text), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Texts, LevelTextTest,
                         ::testing::Values(LevelCase{"Empty", "", 0}, LevelCase{"One", "1", 0}, LevelCase{"Five", "5", 4},
                                           LevelCase{"Fourteen", "14", 13}, LevelCase{"Zero", "0", 0},
                                           LevelCase{"Negative", "-3", 0}, LevelCase{"Letters", "abc", 0},
                                           LevelCase{"TrailingLetter", "5a", 0}, LevelCase{"Fraction", "2.5", 0},
                                           LevelCase{"LeadingSpace", " 5", 0}, LevelCase{"BeyondInt", "99999999999", 0}),
                         kftest::CaseName());

TEST_F(DebugPanelsTest, TheSetLevelButtonStoresTheTypedLevelAsStoryProgress) {
    OfferCheat* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // After "7" has stored 6, the empty text has to bring the progress back to 0, so bad input
    // overwrites the old value and does not keep it.
    const std::pair<const char*, int> cases[] = {{"7", 6}, {"", 0}, {"x", 0}, {"3", 2}};
    for (const auto& [text, progress] : cases) {
        Type(panel, text);
        // Cleared before each press so that an earlier write cannot satisfy the check. "x" stores
        // 0 over 0 and must still mark the record as changed.
        record->SetDataChanged(false);
        panel->buttonSetLevel->Press();
        EXPECT_EQ(record->GetStoryModeProgress(), progress) << text;
        EXPECT_TRUE(record->DataChanged());
    }
}

TEST_F(DebugPanelsTest, TheWinButtonSetsTheLevelAndItsRecordThenOpensTheWinScreen) {
    auto& levels = GameRemoteConfigSingleton::I()->listConfigLevel;
    // Six levels with ids 100 to 105. Typing "5" gives index 4, hence progress 4 and id 104.
    levels.resize(6);
    for (int i = 0; i < 6; ++i) levels[static_cast<size_t>(i)].id = 100 + i;
    OfferCheat* panel = Panel();
    ASSERT_NE(panel, nullptr);

    Type(panel, "5");
    panel->buttonShowWin->Press();
    EXPECT_EQ(record->GetStoryModeProgress(), 4);
    ASSERT_NE(GlobalInfo::currentConfigShowNpc, nullptr);
    EXPECT_EQ(GlobalInfo::currentConfigShowNpc->id, 104);
    EXPECT_TRUE(Shown(GlobalInfo::UIWinPopup));

    // Past the end of the level list: the win screen with no level record.
    CanvasManager::Pop(GlobalInfo::UIWinPopup);
    // Index 6 is one past the last index, 5. The progress is still stored, and the level record
    // left by the previous press has to be cleared.
    Type(panel, "7");
    panel->buttonShowWin->Press();
    EXPECT_EQ(record->GetStoryModeProgress(), 6);
    EXPECT_EQ(GlobalInfo::currentConfigShowNpc, nullptr);
    EXPECT_TRUE(Shown(GlobalInfo::UIWinPopup));
}

TEST_F(DebugPanelsTest, TheOfferButtonsWrapAroundTheirTable) {
    OfferCheat* panel = Panel();
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* text;
        bool main;
        const LevelOfferInfo* expected;
    };
    // The row is the level index modulo the table length: "14" gives 13 % 12 = 1, and "5" in the
    // main table gives 4 % 3 = 1. Addresses are compared, so the popup must receive the table's
    // own row and not a copy.
    const Case cases[] = {{"14", false, &ConfigDataManager::configOffer->records[1]},
                          {"12", false, &ConfigDataManager::configOffer->records[11]},
                          {"", false, &ConfigDataManager::configOffer->records[0]},
                          {"5", true, &ConfigDataManager::configOfferMain->records[1]}};
    for (const Case& c : cases) {
        Type(panel, c.text);
        // Without this, a press that opened nothing could pass on the offer left by the case
        // before it.
        OfferProbePopup::lastOffer = nullptr;
        (c.main ? panel->buttonShowOfferMain : panel->buttonShowOffer)->Press();
        EXPECT_EQ(OfferProbePopup::lastOffer, c.expected) << c.text;
        EXPECT_EQ(OfferProbePopup::lastParamCount, 2u);
        CanvasManager::Pop(GlobalInfo::UIOfferPopup);
    }
}

TEST_F(DebugPanelsTest, AnOfferWithoutAPanelOrAnEmptyTableOpensNothing) {
    OfferCheat* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // Row 2 is the one that typing "3" selects.
    ConfigDataManager::configOffer->records[2].popupType = PopupType::NONE;
    Type(panel, "3");
    engine::LogCapture log;
    panel->buttonShowOffer->Press();
    EXPECT_TRUE(log.Contains("Show none"));
    EXPECT_FALSE(Shown(GlobalInfo::UIOfferPopup));

    ConfigDataManager::configOfferMain->records.clear();
    panel->buttonShowOfferMain->Press();
    EXPECT_TRUE(log.Contains("has no offers to show"));
    EXPECT_FALSE(Shown(GlobalInfo::UIOfferPopup));
    // Both refusals are ordinary outcomes for the panel, so they are logged below error level.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(DebugPanelsTest, AScreenWithoutATemplateIsLoggedAndNothingBreaks) {
    // The lose screen's template is taken away (the link to the shipped file goes, the real file stays).
    std::filesystem::remove(std::filesystem::path(assets) / "UI" / (GlobalInfo::UILosePopup + ".json"));
    // A cached copy of the template could still open the popup after its file is gone.
    engine::Template::ClearCache();
    OfferCheat* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // Capture starts once the menu is open, so the single error counted below comes from the
    // press.
    engine::LogCapture log;
    panel->buttonShowLose->Press();
    EXPECT_FALSE(Shown(GlobalInfo::UILosePopup));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("cannot open Popup/LosePopup"), std::string::npos) << log.Errors()[0];
    // The panel still works afterwards.
    Type(panel, "2");
    panel->buttonSetLevel->Press();
    EXPECT_EQ(record->GetStoryModeProgress(), 1);
    EXPECT_TRUE(Shown(CheatMenu::Identifier));
}

TEST_F(DebugPanelsTest, ReloadingReimportsTheOfferTableLoadedWhenThePanelWasMade) {
    auto sheets = std::make_shared<ScriptedSheets>();
    ReadSheet::SetService(sheets);
    ReadSheet::SetHost("https://sheets.test");
    // The panel has to be made before the table is swapped, because it holds on to the table it
    // finds at that moment.
    OfferCheat* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // This shared pointer lets the test read the old table after the global one is replaced.
    const auto captured = ConfigDataManager::configOffer;
    // The new table has grid 999, so a request for gid=100 proves that the panel reloads its own
    // table and not the current one.
    ConfigDataManager::configOffer = OfferTable(1, "999");

    panel->buttonUpdateOfferConfig->Press();
    ASSERT_EQ(sheets->downloads.size(), 1u);
    EXPECT_NE(sheets->downloads[0].find("gid=100"), std::string::npos) << sheets->downloads[0];
    // The download failed: the offers stay.
    EXPECT_EQ(captured->records.size(), 12u);
}

TEST_F(DebugPanelsTest, TheOpponentOverrideIsOffByDefaultAndRebuildsTheEnemyWhenOn) {
    auto characters = std::make_shared<ConfigCharacters>();
    characters->parts.resize(30);
    // The table has 30 entries and only number 12 is a weapon, so a right hand of 12 must switch
    // isWeaponPart on.
    characters->parts[12].isWeaponPart = true;
    ConfigDataManager::configCharacters = characters;
    record->SetNeedRandomEnemy(false);

    const std::array<int, 6> before{1, 2, 3, 4, 5, 6};
    CharacterPartsSave enemy(before, false, false);
    // With the override off, the call returns false and touches neither the parts nor the
    // random-enemy flag.
    EXPECT_FALSE(CheatMenu::ApplyEnemyOverride(enemy));
    EXPECT_EQ(enemy.partsId, before);
    EXPECT_FALSE(record->NeedRandomEnemy());

    CheatMenu::enableChangeNPC(true);
    CheatMenu::changeCharIdNPC_Body(10);
    CheatMenu::changeCharIdNPC_Head(11);
    CheatMenu::changeCharIdNPC_R_Hand(12);
    CheatMenu::changeCharIdNPC_R_Foot(20);
    EXPECT_TRUE(CheatMenu::ApplyEnemyOverride(enemy));
    // The left hand and foot are not chosen separately: each takes the right one's id plus one, so
    // 12 brings 13 and 20 brings 21.
    EXPECT_EQ(enemy.partsId, (std::array<int, 6>{10, 11, 12, 13, 20, 21}));
    EXPECT_TRUE(enemy.isWeaponPart);
    EXPECT_TRUE(record->NeedRandomEnemy());

    // A right hand the part table does not have: logged, no weapon.
    CheatMenu::changeCharIdNPC_R_Hand(500);
    engine::LogCapture log;
    EXPECT_TRUE(CheatMenu::ApplyEnemyOverride(enemy));
    EXPECT_FALSE(enemy.isWeaponPart);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

} // namespace
