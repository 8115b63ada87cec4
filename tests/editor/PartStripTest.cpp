// The hub's part strip and what its cells do: the sorted and filtered list, the type stepping, what a cell
// shows, unlocking by ads or coins, equipping and trying on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HubTestEnv.h"
#include "data/tables/ConfigDataManager.h"
#include "editor/EditHeroPartCellView.h"
#include "editor/ScrollerMainItem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/data/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "services/GameAds.h"
#include "support/CaseNames.h"

using namespace hubtest;

namespace {

using kftest::operator<<;

// Cases work on the hub's two lists: _listAllPart holds a row for each part of the table in sorted
// order, and _currentPartList is the filtered view the strip shows. Cells made by Cell stand
// outside the strip, so a part can be checked without scrolling to it.
class PartStripTest : public HubTest {
protected:
    // The strip's own rules are under test, not the ad flow: every rewarded ad is watched unless a test says
    // otherwise.
    void SetUp() override {
        HubTest::SetUp();
        GameAds::SetRewardedScript([](const std::string&, const std::string&) { return GameAds::RewardedOutcome::Watched; });
    }
    // A cell of its own, outside the strip, showing one part.
    EditHeroPartCellView* Cell(int partId) {
        engine::GameObject* obj = engine::Template::InstantiateResource(EditHeroMenu::PartCellTemplate, hub->GetGameObject());
        // gtest's fatal assertions work only in functions that return void, so a failure is
        // recorded here and the caller gets null.
        EXPECT_NE(obj, nullptr);
        auto* cell = obj ? obj->GetComponent<EditHeroPartCellView>() : nullptr;
        EXPECT_NE(cell, nullptr);
        // The cell is handed the row object the strip lists, not a copy, so both see the same
        // unlock record.
        if (cell) cell->SetData(Data(partId));
        return cell;
    }
    std::shared_ptr<EditHeroCellData> Data(int partId) const {
        for (const auto& c : hub->_listAllPart)
            if (c->id == partId) return c;
        ADD_FAILURE() << "part " << partId << " is not in the strip's list";
        return nullptr;
    }
    std::vector<int> ListedIds() const {
        std::vector<int> ids;
        for (const auto& c : hub->_currentPartList) ids.push_back(c->id);
        return ids;
    }
    // The first part of the table with this unlock type and price.
    static int FirstPart(eUnlockType type, int price, ePartType partType = ePartType::Invalid) {
        // For an Ads part the price is a number of ads, for a Coin part an amount of coins. The
        // default type Invalid matches each slot; otherwise the slot must match too.
        for (const ConfigPart& p : ConfigDataManager::configCharacters->parts)
            if (p.unlockType == type && p.unlockPrice == price && (partType == ePartType::Invalid || p.partType == partType))
                return p.partId;
        ADD_FAILURE() << "no part of that unlock type and price";
        return -1;
    }
    // Asks for the object's own switch, not whether its parents are active, so a mark counts as on
    // even in a cell that is not visible.
    static bool On(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }
    template <class C> static bool On(const engine::Ref<C>& c) { return c && c->GetGameObject()->ActiveSelf(); }
    void PlayedHub() {
        // Progress 9 is well past the tutorial. The state must be in place before Reopen, because
        // the hub reads it when it opens, and an unclaimed daily reward would put its popup first.
        Played(9);
        ClaimToday();
        Reopen();
    }
    // Reads the saved build. A try-on is kept apart in GlobalInfo::characterPartsSaveTrial and
    // does not show here.
    int Slot(ePartType t) const { return data->CurrentCharacter()->PartId(t); }
};

// ---- the list ------------------------------------------------------------------------------------------------

TEST_F(PartStripTest, TheFirstRunListsTheFourTutorialPartsInTheirOrderUnsorted) {
    // Played is not called, so the hub is still in its first run. The order 30, 32, 34, 31 is
    // neither by id nor by the usual sort keys' result.
    EXPECT_EQ(ListedIds(), (std::vector<int>{30, 32, 34, 31}));
    // Every part has its unlock record once the list is built.
    for (const ConfigPart& p : ConfigDataManager::configCharacters->parts) EXPECT_NE(data->FindPartUnlockSave(p.partId), nullptr) << p.partId;
    EXPECT_EQ(hub->_listAllPart.size(), ConfigDataManager::configCharacters->parts.size());
}

TEST_F(PartStripTest, ATutorialPartWithoutItsRowIsLeftOutOfTheFirstRunList) {
    auto& all = hub->_listAllPart;
    // The row is removed from the hub's own list, so the filter has to pass over an id it cannot
    // find rather than list an empty entry.
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& c) { return c->id == 32; }), all.end());
    hub->UpdateFilter(ePartType::Invalid, false);
    EXPECT_EQ(ListedIds(), (std::vector<int>{30, 34, 31}));
}

TEST_F(PartStripTest, UnlockedPartsComeFirstAndTiesKeepThePreviousOrder) {
    PlayedHub();
    // Two parts equal in all five keys, in table order, both locked.
    auto make = [&](int id) {
        // The row is a copy, so changing its sort keys leaves the shared part table as it is.
        ConfigPart row = ConfigDataManager::configCharacters->GetPartById(id);
        row.sortPriority = 7;
        row.unlockType = eUnlockType::Coin;
        row.unlockPrice = 300;
        auto c = std::make_shared<EditHeroCellData>();
        c->id = id;
        c->configPart = std::make_shared<const ConfigPart>(row);
        c->unlockSave = std::make_shared<PartUnlockSave>(PartUnlockSave{id, 0, false});
        return c;
    };
    // With equal keys the lock state and the previous order decide. Both locked: part 0 stays
    // first. Part 6 unlocked: it moves ahead. Both unlocked: a tie again, and 6 stays ahead. The
    // sort must be stable, or the last step could go either way.
    auto earlier = make(0), later = make(6);
    hub->_listAllPart = {earlier, later};
    hub->OrderData();
    EXPECT_EQ(hub->_listAllPart.front(), earlier);
    later->unlockSave->unlocked = true;
    hub->OrderData();
    EXPECT_EQ(hub->_listAllPart.front(), later);
    earlier->unlockSave->unlocked = true;
    hub->OrderData();
    EXPECT_EQ(hub->_listAllPart.front(), later) << "the part unlocked first stays ahead";
}

TEST_F(PartStripTest, TheOrderIsLockedStatePriorityTypeUnlockTypePrice) {
    PlayedHub();
    const auto& all = hub->_listAllPart;
    for (size_t i = 1; i < all.size(); ++i) {
        // Tuples compare from left to right, so a later key counts only when those before it are
        // equal. The lock state is negated because false sorts before true, which puts unlocked
        // parts first. Equal neighbours are allowed.
        const auto key = [](const EditHeroCellData& c) {
            return std::make_tuple(!c.Unlocked(), c.configPart->sortPriority, static_cast<int>(c.configPart->partType),
                                   static_cast<int>(c.configPart->unlockType), c.configPart->unlockPrice);
        };
        EXPECT_LE(key(*all[i - 1]), key(*all[i])) << "at " << i;
    }
}

TEST_F(PartStripTest, ATypeFilterListsThatTypeOnlyAndAllTypesListsLeftTwins) {
    PlayedHub();
    hub->UpdateFilter(ePartType::R_Hand, false);
    ASSERT_FALSE(hub->_currentPartList.empty());
    for (const auto& c : hub->_currentPartList) EXPECT_EQ(c->configPart->partType, ePartType::R_Hand) << c->id;
    EXPECT_EQ(hub->currentFilterType, ePartType::R_Hand);
    hub->UpdateFilter(ePartType::Invalid, false);
    EXPECT_TRUE(std::any_of(hub->_currentPartList.begin(), hub->_currentPartList.end(),
                            [](const auto& c) { return c->configPart->partType == ePartType::L_Hand; }));
    // Equal sizes mean that the all-types view left no row out.
    EXPECT_EQ(hub->_currentPartList.size(), hub->_listAllPart.size());
}

TEST_F(PartStripTest, ALockedPartThatCannotBeObtainedIsNotListed) {
    PlayedHub();
    ConfigPart row = ConfigDataManager::configCharacters->GetPartById(0);
    // With the type None there is no way to obtain the part, so being unlocked is the one thing
    // that can get it listed.
    row.unlockType = eUnlockType::None;
    auto hidden = std::make_shared<EditHeroCellData>();
    hidden->id = 0;
    hidden->configPart = std::make_shared<const ConfigPart>(row);
    hidden->unlockSave = std::make_shared<PartUnlockSave>(PartUnlockSave{0, 0, false});
    hub->_listAllPart.insert(hub->_listAllPart.begin(), hidden);
    hub->UpdateFilter(ePartType::Body, true);
    // The count compares pointers, so the table's real part 0, which has the same id, is not
    // mistaken for this row.
    EXPECT_EQ(std::count(hub->_currentPartList.begin(), hub->_currentPartList.end(), hidden), 0);
    hidden->unlockSave->unlocked = true;
    hub->UpdateFilter(ePartType::Body, true);
    EXPECT_EQ(std::count(hub->_currentPartList.begin(), hub->_currentPartList.end(), hidden), 1);
}

TEST_F(PartStripTest, TheHubOpensOnTheTypeItWasToldAndShowsThoseCells) {
    Played(9);
    // Set before the hub opens, since opening is when the starting type is read.
    GlobalInfo::showPartTypeInit = ePartType::Head;
    // More frames than usual, so that the strip has built its cells before they are inspected.
    Reopen(4);
    EXPECT_EQ(hub->indexButtonFilter, static_cast<int>(ePartType::Head));
    EXPECT_EQ(hub->currentFilterType, ePartType::Head);
    ASSERT_NE(hub->partScroller, nullptr);
    EXPECT_EQ(hub->partScroller->NumberOfCells(), static_cast<int>(hub->_currentPartList.size()));
    // These are the cells that exist at the moment, which can be fewer than the rows of the list.
    const auto cells = hub->partScroller->ActiveCells();
    ASSERT_FALSE(cells.empty());
    for (auto* c : cells) {
        auto* cell = dynamic_cast<EditHeroPartCellView*>(c);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->currentData->configPart->partType, ePartType::Head);
    }
}

TEST_F(PartStripTest, TheJumpGoesToTheFirstWornPartOrToTheStart) {
    PlayedHub();
    hub->UpdateFilter(ePartType::Head, true);
    const int worn = Slot(ePartType::Head);
    const int index = hub->GetIndexDataScroller();
    ASSERT_LT(index, static_cast<int>(hub->_currentPartList.size()));
    EXPECT_EQ(hub->_currentPartList[static_cast<size_t>(index)]->id, worn);
    // With the worn part gone from the list no row matches, and the jump falls back to index 0
    // instead of an invalid one.
    hub->_currentPartList.erase(hub->_currentPartList.begin() + index);
    EXPECT_EQ(hub->GetIndexDataScroller(), 0);
}

// A finger drag across the strip over a few frames, ending in a flick (the strip glides on after it).
void FlickStrip(engine::Engine& engine, engine::ui::ListView& list, bool release = true) {
    auto* rt = list.GetGameObject()->GetComponent<engine::ui::RectTransform>();
    // Pointer events take screen positions, so the centre is converted from the strip's own space.
    const glm::vec2 centre = rt->LocalToScreen(rt->LocalRect().Center());
    auto& events = engine::ui::EventSystem::Current();
    events.PointerDown(centre);
    // Four moves of 80 to the left, one per frame, give the strip a speed to glide with when it is
    // let go. A single jump of 320 would not spread the movement over frames.
    for (int i = 1; i <= 4; ++i) {
        events.PointerMove(centre - glm::vec2(80.0f * i, 0.0f));
        engine.Tick();
    }
    // Released where the last move ended, 4 * 80 = 320. Without the release the finger stays down,
    // and the caller must lift it before another drag.
    if (release) events.PointerUp(centre - glm::vec2(320.0f, 0.0f));
    engine.Tick();
}

TEST_F(PartStripTest, ADragMakesNewCellsClickAndAStripLetGoMidGlideSnapsOnlyOnceItHasStopped) {
    PlayedHub();
    hub->UpdateFilter(ePartType::Invalid, true);
    // Filling the strip by a filter makes no click sounds; the first drag turns them on.
    EXPECT_FALSE(hub->isPlaySoundPart);
    engine::ui::ListView& list = *hub->partScroller;
    auto* scroller = dynamic_cast<ScrollerMainItem*>(list.Scroll());
    ASSERT_NE(scroller, nullptr);
    int snaps = 0;
    // Counts finished snaps, so that both a missing and a repeated one are noticed.
    list.scrollerSnapped.AddListener([&](engine::ui::ListView*, int, int) { ++snaps; });

    FlickStrip(*engine, list);
    EXPECT_TRUE(hub->isPlaySoundPart) << "cells bound after a drag start click";
    EXPECT_TRUE(scroller->_CR_CheckSnap) << "a drag end starts the snap check";
    // A new drag stops the check; its own end starts another.
    FlickStrip(*engine, list, false);
    EXPECT_FALSE(scroller->_CR_CheckSnap);
    // Lifts the finger that the second drag left down, which starts a new snap check.
    engine::ui::EventSystem::Current().PointerUp({0.0f, 0.0f});
    engine->Tick();
    ASSERT_TRUE(scroller->_CR_CheckSnap);
    ASSERT_NE(list.Velocity(), 0.0f) << "the strip glides after the flick";
    int gliding = 0;
    // The limit of 900 frames keeps a strip that never stops from hanging the test; the assertion
    // after the loop reports that case.
    while (list.Velocity() != 0.0f && gliding < 900) {
        EXPECT_FALSE(list.IsTweening()) << "no snap while the strip glides (frame " << gliding << ")";
        engine->Tick();
        ++gliding;
    }
    ASSERT_EQ(list.Velocity(), 0.0f);
    // More than one gliding frame is needed, or the check inside the loop would have proved
    // little.
    EXPECT_GT(gliding, 1);
    // The snap moves over several frames, so up to 120 are allowed for it to finish.
    engine->RunUntil([&] { return snaps > 0; }, 120);
    EXPECT_EQ(snaps, 1);
    EXPECT_FALSE(scroller->_CR_CheckSnap);
    // The cell under the middle of the strip now sits centred there.
    const float middle = list.ScrollPosition() + 0.5f * list.ViewportSize();
    const int cell = list.CellIndexAtPosition(middle);
    EXPECT_NEAR(list.CellStart(cell) + 0.5f * list.CellSize(cell), middle, 0.5f);
    // Half a second more shows that the snap's own movement does not set off another snap.
    engine->RunFrames(30);
    EXPECT_EQ(snaps, 1);
}

struct StepCase {
    const char* name;
    // Part type numbers: the one to step from, and the results of the previous and next buttons.
    int from, previous, next;
};

class PartTypeStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PartTypeStepTest, TheButtonsCycleBodyHeadHandFoot) {
    const StepCase& c = GetParam();
    EXPECT_EQ(EditHeroMenu::StepPartType(c.from, false), c.previous);
    EXPECT_EQ(EditHeroMenu::StepPartType(c.from, true), c.next);
}

// The results stay within 0, 1, 2 and 4, so the buttons never stop on a left hand or left foot. A
// left type steps to its right twin when going back: 3 gives 2 and 5 gives 4. All types, 6,
// behaves like 5, and both ends wrap around.
INSTANTIATE_TEST_SUITE_P(Types, PartTypeStepTest,
                         ::testing::Values(StepCase{"Body", 0, 4, 1}, StepCase{"Head", 1, 0, 2}, StepCase{"RHand", 2, 1, 4},
                                           StepCase{"LHand", 3, 2, 4}, StepCase{"RFoot", 4, 2, 0}, StepCase{"LFoot", 5, 4, 0},
                                           StepCase{"AllTypes", 6, 4, 0}),
                         kftest::CaseName());

TEST_F(PartStripTest, TheTypeButtonsRefilterTheStrip) {
    PlayedHub();
    // From body, one step forward gives head. Two steps back pass body and wrap round to the right
    // foot.
    hub->indexButtonFilter = 0;
    hub->OnNextPartType();
    EXPECT_EQ(hub->currentFilterType, ePartType::Head);
    hub->OnPreviousPartType();
    hub->OnPreviousPartType();
    EXPECT_EQ(hub->currentFilterType, ePartType::R_Foot);
}

// ---- what a cell shows ---------------------------------------------------------------------------------------

struct TextCase {
    const char* name;
    // Fractions of one, so 0.1 is shown as 10%.
    float hp, dmg;
    const char* text;
};

class BonusTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(BonusTextTest, TheHpBonusWinsOverTheDamageBonus) {
    ConfigPart p;
    p.bonusPercentHp = GetParam().hp;
    p.bonusPercentDmg = GetParam().dmg;
    EXPECT_EQ(EditHeroPartCellView::BonusText(p), GetParam().text);
}

// A part with both bonuses shows the 5% health and not the 20% damage. 0.125 keeps its decimal as
// +12.5%, while whole percentages show none, and no bonus gives an empty text.
INSTANTIATE_TEST_SUITE_P(Bonuses, BonusTextTest,
                         ::testing::Values(TextCase{"Hp", 0.1f, 0.0f, "+10%"}, TextCase{"Dmg", 0.0f, 0.15f, "+15%"},
                                           TextCase{"Both", 0.05f, 0.2f, "+5%"}, TextCase{"Fraction", 0.125f, 0.0f, "+12.5%"},
                                           TextCase{"None", 0.0f, 0.0f, ""}),
                         kftest::CaseName());

TEST(PartCellRulesTest, TheAdsButtonCountsOnlyForMoreThanOneAd) {
    // A single ad needs no count, so the text is empty rather than (0/1).
    EXPECT_EQ(EditHeroPartCellView::AdsText(0, 1), "");
    EXPECT_EQ(EditHeroPartCellView::AdsText(0, 3), "(0/3)");
    EXPECT_EQ(EditHeroPartCellView::AdsText(1, 3), "(1/3)");
}

struct PlatformCase {
    const char* name;
    ePartType type;
    eRarity rarity;
    eUnlockType unlock;
    int price;
    // Whether the part is expected on the gold platform.
    bool gold;
};

class PlatformTest : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformTest, RarePartsAndDearAdBodiesStandOnGold) {
    const PlatformCase& c = GetParam();
    ConfigPart p;
    p.partType = c.type;
    p.rarity = c.rarity;
    p.unlockType = c.unlock;
    p.unlockPrice = c.price;
    EXPECT_EQ(EditHeroPartCellView::IsSpecialPart(p), c.gold);
}

// Bodies and other parts follow different rules. A body needs the Ads type and a price of 3, so 2
// ads or a Legendary body for coins is not enough. Another part needs Legendary or Mythical rarity
// whatever its price, so an Epic head for 4 ads stays plain.
INSTANTIATE_TEST_SUITE_P(
    Parts, PlatformTest,
    ::testing::Values(PlatformCase{"AdsBody3", ePartType::Body, eRarity::Common, eUnlockType::Ads, 3, true},
                      PlatformCase{"AdsBody2", ePartType::Body, eRarity::Common, eUnlockType::Ads, 2, false},
                      PlatformCase{"LegendaryHeadCoins", ePartType::Head, eRarity::Legendary, eUnlockType::Coin, 900, true},
                      PlatformCase{"MythicalHand", ePartType::R_Hand, eRarity::Mythical, eUnlockType::Ads, 1, true},
                      PlatformCase{"LegendaryBodyCoins", ePartType::Body, eRarity::Legendary, eUnlockType::Coin, 900, false},
                      PlatformCase{"EpicHead", ePartType::Head, eRarity::Epic, eUnlockType::Ads, 4, false}),
    kftest::CaseName());

TEST_F(PartStripTest, ALockedCellShowsTheOneButtonThatObtainsIt) {
    PlayedHub();
    EditHeroPartCellView* ads = Cell(FirstPart(eUnlockType::Ads, 3));
    EditHeroPartCellView* coins = Cell(FirstPart(eUnlockType::Coin, 450));
    EditHeroPartCellView* story = Cell(FirstPart(eUnlockType::Story, 2));
    ASSERT_TRUE(ads && coins && story);
    EXPECT_TRUE(On(ads->buttonAds));
    // Joined with or, so the expectation fails if even one of the three is on.
    EXPECT_FALSE(On(ads->buttonGold) || On(ads->buttonGift) || On(ads->imgEquipped));
    EXPECT_EQ(ads->textPriceAds->text, "(0/3)");
    EXPECT_TRUE(On(coins->buttonGold));
    EXPECT_EQ(coins->textPriceGold->text, "450");
    EXPECT_FALSE(On(coins->buttonAds) || On(coins->buttonGift));
    EXPECT_TRUE(On(story->buttonGift));
    EXPECT_FALSE(On(story->buttonAds) || On(story->buttonGold));
}

TEST_F(PartStripTest, TheWornPartShowsItsMarkAndAnotherUnlockedPartNone) {
    PlayedHub();
    const int worn = Slot(ePartType::Head);
    EditHeroPartCellView* wornCell = Cell(worn);
    ASSERT_NE(wornCell, nullptr);
    EXPECT_TRUE(On(wornCell->imgEquipped));
    EXPECT_FALSE(On(wornCell->buttonAds) || On(wornCell->buttonGold) || On(wornCell->buttonGift));
    // Another unlocked head.
    int other = -1;
    // The loop keeps the last match, which is enough because any unlocked head that is not worn
    // will do.
    for (const auto& c : hub->_listAllPart)
        if (c->Unlocked() && c->configPart->partType == ePartType::Head && c->id != worn) other = c->id;
    if (other < 0) {
        other = FirstPart(eUnlockType::Coin, 450, ePartType::Head);
        // The part is unlocked before its cell is made, because the cell decides what to show when
        // it gets its data.
        data->GetPartUnlockSave(other)->unlocked = true;
    }
    EditHeroPartCellView* otherCell = Cell(other);
    EXPECT_FALSE(On(otherCell->imgEquipped));
    EXPECT_FALSE(On(otherCell->buttonAds) || On(otherCell->buttonGold) || On(otherCell->buttonGift));
}

TEST_F(PartStripTest, ALockedPartTriedOnShowsAsWornAndTheSavedOneAsNot) {
    PlayedHub();
    const int saved = Slot(ePartType::Head);
    const int locked = FirstPart(eUnlockType::Coin, 450, ePartType::Head);
    // The case needs a locked part; an unlocked one would show no coin button even without the
    // try-on.
    ASSERT_FALSE(data->GetPartUnlockSave(locked)->unlocked);
    hub->StartTryOn(locked, nullptr);
    // The trial build has to be in place before the cells are made, since they take the worn part
    // from it while it exists.
    engine->RunFrames(2);
    ASSERT_NE(GlobalInfo::characterPartsSaveTrial, nullptr);
    EditHeroPartCellView* tried = Cell(locked);
    EXPECT_TRUE(On(tried->imgEquipped));
    EXPECT_FALSE(On(tried->buttonGold));
    // The saved head loses its mark although it is still in the saved build, so the marks follow
    // the trial and at most one head looks worn.
    EXPECT_FALSE(On(Cell(saved)->imgEquipped));
    EXPECT_EQ(Slot(ePartType::Head), saved) << "a try-on leaves the saved build alone";
    EXPECT_FALSE(data->GetPartUnlockSave(locked)->unlocked);
}

TEST_F(PartStripTest, OnTheFirstRunACellShowsNoMarks) {
    // Part 30 is the first of the tutorial's four. The hub is still in its first run here, as
    // neither Played nor PlayedHub was called.
    EditHeroPartCellView* cell = Cell(30);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(On(cell->imgEquipped) || On(cell->imgFullChar) || On(cell->imgBgBonus) || On(cell->objTextNewPart));
    EXPECT_FALSE(On(cell->buttonAds) || On(cell->buttonGold) || On(cell->buttonGift));
}

TEST_F(PartStripTest, ANewBadgeShowsOnAnUnlockedPartUntilTheHubIsLeft) {
    PlayedHub();
    const int id = FirstPart(eUnlockType::Coin, 450);
    // Unlocked through the game data rather than by setting the flag, because this call is what
    // makes the part count as new.
    data->UnlockPart(id, eUnlockType::Coin, "test");
    EXPECT_TRUE(On(Cell(id)->objTextNewPart));
    // Switching the hub off counts as leaving it. A new cell is then made, as the badge is decided
    // when a cell gets its data.
    hub->GetGameObject()->SetActive(false);
    hub->GetGameObject()->SetActive(true);
    EXPECT_FALSE(On(Cell(id)->objTextNewPart));
}

// ---- unlocking and equipping ---------------------------------------------------------------------------------

TEST_F(PartStripTest, TheThirdAdUnlocksEquipsAndResortsThePart) {
    PlayedHub();
    const int id = FirstPart(eUnlockType::Ads, 3);
    EditHeroPartCellView* cell = Cell(id);
    const ePartType type = cell->currentData->configPart->partType;
    // The same cell is used for all three ads, so its text must be refreshed after each one:
    // (1/3), then (2/3).
    cell->OnWatchAds();
    EXPECT_EQ(cell->textPriceAds->text, "(1/3)");
    cell->OnWatchAds();
    EXPECT_EQ(cell->textPriceAds->text, "(2/3)");
    EXPECT_FALSE(data->GetPartUnlockSave(id)->unlocked);
    // A partly paid part is neither unlocked nor equipped; both happen with the last ad.
    EXPECT_NE(Slot(type), id);
    cell->OnWatchAds();
    engine->RunFrames(2);
    EXPECT_TRUE(data->GetPartUnlockSave(id)->unlocked);
    EXPECT_EQ(Slot(type), id);
    // Re-sorted among the unlocked parts: every locked part comes after it.
    const auto& all = hub->_listAllPart;
    const auto at = std::find_if(all.begin(), all.end(), [id](const auto& c) { return c->id == id; });
    ASSERT_NE(at, all.end());
    // No locked row stands before the part, so it was moved into the unlocked group and not left
    // at its old place.
    EXPECT_TRUE(std::all_of(all.begin(), at, [](const auto& c) { return c->Unlocked(); }));
}

TEST_F(PartStripTest, AOneAdPartIsUnlockedByOneAd) {
    PlayedHub();
    const int id = FirstPart(eUnlockType::Ads, 1);
    // Forces the locked state, in case this part was unlocked already and the ad would prove
    // nothing.
    data->GetPartUnlockSave(id)->unlocked = false;
    EditHeroPartCellView* cell = Cell(id);
    EXPECT_EQ(cell->textPriceAds->text, "");
    cell->OnWatchAds();
    EXPECT_TRUE(data->GetPartUnlockSave(id)->unlocked);
}

TEST_F(PartStripTest, AnAdClosedEarlyCountsNothing) {
    PlayedHub();
    const int id = FirstPart(eUnlockType::Ads, 3);
    // Replaces the fixture's script, which reports each ad as watched. It must be set before the
    // tap that asks for the ad.
    GameAds::SetRewardedScript([](const std::string&, const std::string&) { return GameAds::RewardedOutcome::Closed; });
    Cell(id)->OnWatchAds();
    GameAds::ResetForTests();
    EXPECT_EQ(data->GetPartCounterAds(id), 0);
}

TEST_F(PartStripTest, ExactCoinsUnlockAndOneShortOpensTheCoinPopup) {
    PlayedHub();
    // The recording screen must be in the cache before the purchase fails, so that the push finds
    // it instead of the real popup.
    Fake(GlobalInfo::UINotCoinPopup);
    const int id = FirstPart(eUnlockType::Coin, 450);
    // One coin below the price of 450, to test the border from both sides with the value set
    // further down.
    data->Data().SoftCurrency = 449;
    EditHeroPartCellView* cell = Cell(id);
    cell->OnGold();
    engine->RunFrames(1);
    EXPECT_EQ(data->GetSoftCurrency(), 449);
    EXPECT_FALSE(data->GetPartUnlockSave(id)->unlocked);
    EXPECT_NE(Open(GlobalInfo::UINotCoinPopup), nullptr);
    // The popup is closed before the second try, which uses the same cell, so a refused purchase
    // must leave the cell usable.
    Open(GlobalInfo::UINotCoinPopup)->Close();
    data->Data().SoftCurrency = 450;
    cell->OnGold();
    engine->RunFrames(2);
    // Paying the exact price leaves 0, so the purchase asks for at least the price and not for
    // more than it.
    EXPECT_EQ(data->GetSoftCurrency(), 0);
    EXPECT_TRUE(data->GetPartUnlockSave(id)->unlocked);
    EXPECT_EQ(Slot(cell->currentData->configPart->partType), id);
}

TEST_F(PartStripTest, OnlyAHandSetsTheWeaponFlag) {
    PlayedHub();
    // The first weapon right hand and the first body of the table are taken. Both pointers are
    // into the table, which is not changed here.
    const ConfigPart* weapon = nullptr;
    const ConfigPart* body = nullptr;
    for (const ConfigPart& p : ConfigDataManager::configCharacters->parts) {
        if (!weapon && p.isWeaponPart && p.partType == ePartType::R_Hand) weapon = &p;
        if (!body && p.partType == ePartType::Body) body = &p;
    }
    ASSERT_TRUE(weapon && body);
    // Starts as false so that the weapon hand has to set it. The body change afterwards must leave
    // it true, because a body says nothing about weapons.
    data->CurrentCharacter()->isWeaponPart = false;
    hub->StartChangePart(std::make_shared<const ConfigPart>(*weapon), nullptr);
    // Equipping plays a merge animation, so the wait ends when the hub reports it done, or after
    // 240 frames.
    engine->RunUntil([&] { return hub->_isDoneAnimMergePart; }, 240);
    EXPECT_TRUE(data->CurrentCharacter()->isWeaponPart);
    EXPECT_EQ(Slot(ePartType::L_Hand), weapon->partId + 1) << "the left twin comes with its showcase";
    hub->StartChangePart(std::make_shared<const ConfigPart>(*body), nullptr);
    engine->RunUntil([&] { return hub->_isDoneAnimMergePart; }, 240);
    EXPECT_TRUE(data->CurrentCharacter()->isWeaponPart);
    EXPECT_TRUE(hub->_isDoneAnimMergePart);
}

TEST_F(PartStripTest, ATapOnAnotherUnlockedPartEndsTheTryOnAndEquipsIt) {
    PlayedHub();
    const int locked = FirstPart(eUnlockType::Coin, 450, ePartType::Head);
    hub->StartTryOn(locked, nullptr);
    engine->RunFrames(2);
    // Confirms that a try-on is really running, since otherwise the null check at the end would
    // hold for no reason.
    ASSERT_NE(GlobalInfo::characterPartsSaveTrial, nullptr);
    const int other = FirstPart(eUnlockType::Coin, 600, ePartType::Head);
    data->GetPartUnlockSave(other)->unlocked = true;
    // One tap does two things: it drops the trial build and writes the tapped part to the saved
    // one. The locked part tried on before leaves no trace.
    Cell(other)->OnUpdatePart();
    engine->RunFrames(2);
    EXPECT_EQ(GlobalInfo::characterPartsSaveTrial, nullptr);
    EXPECT_EQ(Slot(ePartType::Head), other);
}

TEST_F(PartStripTest, ATapOnTheWornOrALockedPartDoesNothing) {
    PlayedHub();
    // A copy of all six slots, so a change in any slot would be noticed, not just in the two that
    // were tapped.
    const auto before = data->CurrentCharacter()->partsId;
    Cell(Slot(ePartType::Body))->OnUpdatePart();
    Cell(FirstPart(eUnlockType::Coin, 450, ePartType::Head))->OnUpdatePart();
    engine->RunFrames(2);
    EXPECT_EQ(data->CurrentCharacter()->partsId, before);
}

TEST_F(PartStripTest, TryingOnARightHandBringsItsLeftAndALeftHandKeepsTheSavedRight) {
    PlayedHub();
    const std::array<int, 6> savedIds{0, 1, 2, 3, 4, 5};
    CharacterPartsSave saved(savedIds, false, false);
    const ConfigPart& rightHand = ConfigDataManager::configCharacters->GetPartById(14);
    ASSERT_EQ(rightHand.partType, ePartType::R_Hand);
    CharacterPartsSave trial = EditHeroMenu::BuildTrial(saved, rightHand);
    // Right hand 14 fills slot 2 and its twin 15 fills slot 3; the other four slots keep the saved
    // ids.
    EXPECT_EQ(trial.partsId, (std::array<int, 6>{0, 1, 14, 15, 4, 5}));
    EXPECT_EQ(trial.isWeaponPart, rightHand.isWeaponPart);
    const ConfigPart& leftHand = ConfigDataManager::configCharacters->GetPartById(15);
    // A left hand changes slot 3 alone, so the saved right hand 2 stays beside the new left hand
    // 15.
    EXPECT_EQ(EditHeroMenu::BuildTrial(saved, leftHand).partsId, (std::array<int, 6>{0, 1, 2, 15, 4, 5}));
    // A whole hero's parts make a full set.
    const std::array<int, 6> almostIds{12, 13, 14, 15, 16, 5};
    CharacterPartsSave almost(almostIds, false, false);
    // Parts 12 to 17 belong to one hero. The set has 5 in the last slot, and 17 replaces it, which
    // completes the hero.
    EXPECT_TRUE(EditHeroMenu::BuildTrial(almost, ConfigDataManager::configCharacters->GetPartById(17)).isFullPartChar());
    EXPECT_FALSE(EditHeroMenu::BuildTrial(saved, leftHand).isFullPartChar());
}

TEST_F(PartStripTest, TheGiftTooltipGoesAfterItsTimeAndASecondOneReplacesItAtOnce) {
    PlayedHub();
    // Two different parts, so that each has a cell and a bubble of its own.
    const int a = FirstPart(eUnlockType::Story, 2);
    const int b = FirstPart(eUnlockType::Story, 3);
    EditHeroPartCellView* first = Cell(a);
    EditHeroPartCellView* second = Cell(b);
    // The bubble fades through its canvas group, so the alpha tells how far it has come in or gone
    // out.
    auto alpha = [](EditHeroPartCellView* c) { return c->imgContentGiftBg->GetComponent<engine::ui::CanvasGroup>()->alpha; };
    first->OnGift();
    EXPECT_EQ(first->textContentGift->term, "Complete levels to get it");
    engine->RunFrames(19); // 0.3 s at 60 frames a second, and one more
    EXPECT_FLOAT_EQ(alpha(first), 1.0f);
    // The bubble stays within its cell's height, as tall as the strip: the strip's mask cuts away whatever is
    // drawn above or below it.
    const engine::ui::Rect bubble = first->imgContentGiftBg->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::ui::Rect cell = first->GetGameObject()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::ui::Rect strip = hub->scrollRect->GetGameObject()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    EXPECT_GT(bubble.height, 0.0f);
    EXPECT_LE(cell.height, strip.height + 0.5f);
    EXPECT_GE(bubble.YMin(), cell.YMin());
    EXPECT_LE(bubble.YMax(), cell.YMax());
    // 3 seconds and 12 frames more bring the count to 19 + 192 = 211 frames since the tap, when
    // the bubble is still fading. The 12 frames below make it 223, when it must be gone.
    engine->RunFrames(60 * 3 + 12);
    EXPECT_GT(alpha(first), 0.0f) << "still fading out";
    engine->RunFrames(12);
    EXPECT_FLOAT_EQ(alpha(first), 0.0f);
    first->OnGift();
    engine->RunFrames(19);
    second->OnGift();
    // No frame runs between the second tap and this check, so the first bubble has to be hidden
    // within the call itself and not by a fade.
    EXPECT_FLOAT_EQ(alpha(first), 0.0f);
    EXPECT_EQ(GlobalInfo::currentPartShowContent.Get(), second);
}

struct GiftCase {
    const char* name;
    eUnlockType type;
    // The exact text shown, which for a type without a tooltip is empty.
    const char* term;
};

class GiftTermTest : public ::testing::TestWithParam<GiftCase> {};

TEST_P(GiftTermTest, TheTooltipSaysWhereThePartComesFrom) {
    EXPECT_EQ(EditHeroPartCellView::GiftTerm(GetParam().type), GetParam().term);
}

// Four of the sources have a text of their own. Coin stands for a part that is bought directly: it
// has no gift button, so its text is empty.
INSTANTIATE_TEST_SUITE_P(Sources, GiftTermTest,
                         ::testing::Values(GiftCase{"BattlePass", eUnlockType::BattlePass, "Get this in Battle Pass"},
                                           GiftCase{"Mission", eUnlockType::DailyMisson, "Get this in Mission"},
                                           GiftCase{"DailyReward", eUnlockType::DailyReward, "Get this in Daily Reward"},
                                           GiftCase{"Story", eUnlockType::Story, "Complete levels to get it"},
                                           GiftCase{"Coin", eUnlockType::Coin, ""}),
                         kftest::CaseName());

} // namespace
