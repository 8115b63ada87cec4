/*
 * Checks the level row, the boss map and the big-boss progress as plain data, without opening a
 * screen. A test builds a short input by hand, passes it with a progress value to the model and
 * compares the result with numbers that can be worked out on paper. The helpers either build input
 * or reduce a result to one field, so that a whole row or page can be compared at once. They keep
 * no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/ConfigFightGift.h"
#include "screens/story/LevelMapModel.h"
#include "screens/story/RowModel.h"

namespace {

ConfigShowNpcOnMatchRecord Level(RewardType reward, eBossType boss = eBossType::None, int hero = 0) {
    ConfigShowNpcOnMatchRecord r;
    r.reward = RewardData(reward, 0);
    r.bossType = boss;
    r.characterId = hero;
    return r;
}

// Numbers the parts as hero * 6 + slot, for four heroes. The preview ids expected below rest on
// this: a head is slot 1, so hero 1 gives 7, hero 2 gives 13 and hero 3 gives 19.
std::vector<ConfigPart> Parts() {
    std::vector<ConfigPart> parts;
    for (int hero = 0; hero < 4; ++hero)
        for (int slot = 0; slot < 6; ++slot) {
            ConfigPart p;
            p.partId = hero * 6 + slot;
            p.characterId = hero;
            p.partType = static_cast<ePartType>(slot);
            parts.push_back(p);
        }
    return parts;
}

using K = RowModel::Kind;
constexpr auto kN = RewardType::None;
constexpr auto kC = RewardType::COIN;
constexpr auto kP = RewardType::PART;

std::vector<K> Kinds(const RowModel& row) {
    std::vector<K> out;
    for (const auto& it : row.items) out.push_back(it.kind);
    return out;
}
std::vector<int> Indices(const RowModel& row) {
    std::vector<int> out;
    for (const auto& it : row.items) out.push_back(it.levelIndex);
    return out;
}

// ---- the row ----

TEST(RowModel, ShortSegmentsGiveFiveDotsAndTheCurrentAtProgressModuloSix) {
    // Coin, coin, part, repeated: never more than two plain levels before a part.
    std::vector<ConfigShowNpcOnMatchRecord> levels;
    for (int i = 0; i < 12; ++i) levels.push_back(Level(i % 3 == 2 ? kP : kC));
    // Five dots and the current item make six places, and the row starts again after them:
    // progress 3 is place 3, 7 is place 1 and 11 is place 5.
    for (int p : {0, 3, 7, 11}) {
        const RowModel row = RowModel::Build(levels, p, nullptr, Parts());
        EXPECT_EQ(row.dotCount, 5) << p;
        EXPECT_EQ(row.items.size(), 6u) << p;
        EXPECT_EQ(row.levelCounter, p);
        EXPECT_EQ(row.current, p % 6) << p;
        EXPECT_EQ(row.items[static_cast<size_t>(row.current)].kind, K::Current);
        EXPECT_TRUE(row.items[static_cast<size_t>(row.current)].arrow);
        EXPECT_EQ(row.levelNumber, p + 1);
    }
    // Progress 3: three passed dots for levels 0-2, the current one, then the coming ones from level 4.
    const RowModel row = RowModel::Build(levels, 3, nullptr, Parts());
    EXPECT_EQ(Kinds(row), (std::vector<K>{K::Passed, K::Passed, K::Passed, K::Current, K::Coming, K::Coming}));
    EXPECT_EQ(Indices(row), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(row.items[0].colour, RowModel::ColourPassed);
    EXPECT_EQ(row.items[0].size, RowModel::Size::Scaled);
    EXPECT_EQ(row.items[4].sprite, RowModel::Sprite::Next);
}

TEST(RowModel, ARunOfFourPlainLevelsGivesSevenDotsAndShiftsTheCounterByTwo) {
    std::vector<ConfigShowNpcOnMatchRecord> levels{Level(kC), Level(kN), Level(kN), Level(kN), Level(kN), Level(kP)};
    const RowModel row = RowModel::Build(levels, 1, nullptr, Parts());
    EXPECT_EQ(row.dotCount, 7);
    EXPECT_EQ(row.items.size(), 8u);
    EXPECT_EQ(row.levelCounter, 3);
    // Seven dots make eight places, and the counter 1 + 2 = 3 gives 3 % 8 = 3. The indices checked
    // next stay inside the list of six: counting back from level 1 gives 0, then -1 and -2, which
    // are held at 0, and the last coming item would be 6 and is held at 5.
    EXPECT_EQ(row.current, 3);
    // The passed dots count back from the progress, the coming ones start at the counter (as the row has
    // always done): level 1 is both current and the first passed dot's neighbour.
    EXPECT_EQ(Indices(row), (std::vector<int>{0, 0, 0, 1, 3, 4, 5, 5}));
}

TEST(RowModel, BossPreviewsAtBothEnds) {
    std::vector<ConfigShowNpcOnMatchRecord> levels{Level(kC), Level(kC, eBossType::Boss, 1), Level(kC),
                                                   Level(kC), Level(kC, eBossType::Warning), Level(kC, eBossType::Boss, 2),
                                                   Level(kP)};
    // At progress 0 there is no beaten Boss level: the start preview stays as it was.
    const RowModel first = RowModel::Build(levels, 0, nullptr, Parts());
    EXPECT_EQ(first.startPreviewPartId, -1);
    // The last item previews the next Boss level's hero head (hero 1's head is part 7).
    EXPECT_EQ(first.items.back().kind, K::BossPreview);
    // The nearest Boss level ahead wins: level 1 gives 7, although level 5 is a Boss too and its
    // hero would give 13.
    EXPECT_EQ(first.items.back().previewPartId, 7);
    EXPECT_TRUE(first.items[1].bossMark);
    EXPECT_EQ(first.items[1].colour, RowModel::ColourBoss);
    EXPECT_EQ(first.items[1].size, RowModel::Size::Boss);

    // At progress 2 the beaten Boss level 1 shows at the start, and the next one (level 5, hero 2) at the end.
    const RowModel later = RowModel::Build(levels, 2, nullptr, Parts());
    EXPECT_EQ(later.startPreviewPartId, 7);
    EXPECT_EQ(later.items.back().previewPartId, 13);
    EXPECT_TRUE(later.items[1].bossMark) << "the passed Boss dot";
    EXPECT_EQ(later.items[1].size, RowModel::Size::Boss);
    EXPECT_TRUE(later.items[4].bossMark) << "the coming Warning dot";

    // The current position on the last item while a next Boss level exists: it shows the head and the arrow.
    const RowModel onLast = RowModel::Build(levels, 5, nullptr, Parts());
    ASSERT_EQ(onLast.current, 5);
    EXPECT_EQ(onLast.items.back().kind, K::BossPreview);
    EXPECT_TRUE(onLast.items.back().arrow);
    // Level 5 is itself the last Boss level, so 13 shows that the search ahead includes the level
    // the player stands on.
    EXPECT_EQ(onLast.items.back().previewPartId, 13);
}

TEST(RowModel, WithoutABossAheadTheLastItemIsAPlainDot) {
    std::vector<ConfigShowNpcOnMatchRecord> levels{Level(kC, eBossType::Boss, 3), Level(kC), Level(kC), Level(kC),
                                                   Level(kC), Level(kC), Level(kC), Level(kC), Level(kP)};
    // The only Boss is level 0, behind progress 2, so it fills the start preview and leaves none
    // for the end, where -1 means no preview.
    const RowModel row = RowModel::Build(levels, 2, nullptr, Parts());
    EXPECT_EQ(row.items.back().kind, K::Coming);
    EXPECT_EQ(row.items.back().previewPartId, -1);
    EXPECT_EQ(row.startPreviewPartId, 19);
}

TEST(RowModel, GiftMarksCompareTheGiftLevelWithTheListIndex) {
    std::vector<ConfigShowNpcOnMatchRecord> levels(6, Level(kC));
    ConfigFightGift gifts;
    ConfigFightGiftRecord g;
    // Compared without a shift by one: 4 marks the item with list index 4, which is the fifth
    // level, and not item 3.
    g.level = 4;
    gifts.records.push_back(g);
    const RowModel row = RowModel::Build(levels, 2, &gifts, Parts());
    EXPECT_TRUE(row.items[4].giftMark); // stands for index 4
    EXPECT_EQ(row.items[4].sprite, RowModel::Sprite::Gift);
    EXPECT_FALSE(row.items[3].giftMark);
    // Without a gift mark on the dots the dot stays a plain coming dot.
    const RowModel bare = RowModel::Build(levels, 2, &gifts, Parts(), false, false);
    EXPECT_FALSE(bare.items[4].giftMark);
    EXPECT_EQ(bare.items[4].sprite, RowModel::Sprite::Next);
}

TEST(RowModel, HiddenOnceTheStoryIsDoneAndBelowZeroTakesAPositiveRemainder) {
    std::vector<ConfigShowNpcOnMatchRecord> levels(4, Level(kC));
    // Progress equal to the list size is already past the last level, as 4 is for levels 0 to 3.
    // An empty list meets the same condition at 0.
    EXPECT_TRUE(RowModel::Build(levels, 4, nullptr, Parts()).hidden);
    EXPECT_TRUE(RowModel::Build({}, 0, nullptr, Parts()).hidden);
    // In C++ -2 % 6 is -2, which would index before the first item, so the expected place is -2 +
    // 6 = 4.
    const RowModel below = RowModel::Build(levels, -2, nullptr, Parts());
    EXPECT_FALSE(below.hidden);
    EXPECT_EQ(below.current, 4);
    for (int i : Indices(below)) EXPECT_GE(i, 0);
}

TEST(RowModel, GetConfigLevelBossSearchesBothWays) {
    std::vector<ConfigShowNpcOnMatchRecord> levels{Level(kC, eBossType::Boss), Level(kC), Level(kC, eBossType::Boss)};
    // With true the search goes towards the start and leaves out the given index: from 2 it finds
    // 0 although level 2 is a Boss, and from 0 it finds nothing. An index of 9 is cut to the list
    // size 3, so that search begins at level 2.
    EXPECT_EQ(RowModel::GetConfigLevelBoss(levels, 2, true, eBossType::Boss), 0u);
    EXPECT_EQ(RowModel::GetConfigLevelBoss(levels, 0, true, eBossType::Boss), std::nullopt);
    EXPECT_EQ(RowModel::GetConfigLevelBoss(levels, 1, false, eBossType::Boss), 2u);
    EXPECT_EQ(RowModel::GetConfigLevelBoss(levels, 3, false, eBossType::Boss), std::nullopt);
    EXPECT_EQ(RowModel::GetConfigLevelBoss(levels, 9, true, eBossType::Boss), 2u) << "clamped to the list";
}

// ---- the level map, on fifteen bosses ----

std::vector<std::string> Bosses(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("Boss" + std::to_string(i));
    return out;
}

std::vector<int> Shown(const std::vector<LevelMapModel::Node>& page) {
    std::vector<int> out;
    for (const auto& n : page) out.push_back(n.bossIndex);
    return out;
}

TEST(LevelMapModel, PagesOfFiveNodes) {
    const auto names = Bosses(15);
    struct Case { int beaten; std::vector<int> shown; int current; };
    // In these cases the current place is beaten % 5 + 1, so 0 and 5 give 1 while 4 and 14 give 5.
    // Place 5 is one past the last node: no node is current then, and all five are grey.
    for (const Case& c : {Case{0, {0, 1, 2, 3, 4}, 1}, Case{4, {0, 1, 2, 3, 4}, 5}, Case{5, {4, 5, 6, 7, 8}, 1},
                          Case{10, {9, 10, 11, 12, 13}, 1}, Case{14, {9, 10, 11, 12, 13}, 5}}) {
        // The same names serve as map data, so the map data index must equal the boss index.
        const auto page = LevelMapModel::Page(c.beaten, 5, names, names);
        EXPECT_EQ(Shown(page), c.shown) << c.beaten;
        EXPECT_EQ(LevelMapModel::CurrentPlace(c.beaten, 5), c.current);
        for (size_t k = 0; k < page.size(); ++k) {
            EXPECT_EQ(page[k].current, static_cast<int>(k) == c.current) << c.beaten << " node " << k;
            EXPECT_EQ(page[k].grey, static_cast<int>(k) < c.current) << c.beaten << " node " << k;
            EXPECT_EQ(page[k].mapData, page[k].bossIndex);
        }
    }
}

TEST(LevelMapModel, FewRecordsLeftHideTheSurplusAndMissingMapDataGivesAPlainNode) {
    const auto names = Bosses(7);
    std::vector<std::string> mapData = Bosses(7);
    // Map data is matched by name, not by position: once Boss5 is gone, Boss6 moves to entry 5, so
    // node 1 gets -1 and node 2 gets 5.
    mapData.erase(mapData.begin() + 5); // Boss5 has no map data
    const auto page = LevelMapModel::Page(5, 5, names, mapData);
    EXPECT_EQ(Shown(page), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(page[1].mapData, -1);
    EXPECT_EQ(page[2].mapData, 5);
}

// ---- the big-boss popup ----

TEST(BigBossProgress, LevelsLeftFillAndTheFightButton) {
    struct Case { bool first; int counter; int left; float fill; bool ready; };
    // The first boss takes 5 levels and later ones 10, and the remainder fills the bar: 14 % 10 =
    // 4 gives 0.4 and 6 left. A nonzero multiple means ready with a full bar, while levelsLeft
    // returns to the whole count, as 20 gives 10. Counter 0 must stay empty and not ready.
    for (const Case& c : {Case{true, 3, 2, 0.6f, false}, Case{true, 5, 5, 1.0f, true}, Case{true, 0, 5, 0.0f, false},
                          Case{false, 0, 10, 0.0f, false}, Case{false, 14, 6, 0.4f, false},
                          Case{false, 20, 10, 1.0f, true}}) {
        const auto p = BigBossProgress::Of(c.first, c.counter);
        EXPECT_EQ(p.levelsLeft, c.left) << c.counter;
        EXPECT_FLOAT_EQ(p.fill, c.fill) << c.counter;
        EXPECT_EQ(p.ready, c.ready) << c.counter;
    }
}

} // namespace
