/*
 * Works out the row in three steps. Build first sizes the segment around the next part reward,
 * then finds which item is current from the counter modulo the row length, and last gives each
 * item a level index and a look relative to that current item. GetConfigLevelBoss and HeadPartOf
 * supply the heads at both ends. The result depends on the arguments alone, so equal inputs give
 * equal rows.
 */
#include "screens/story/RowModel.h"

#include <algorithm>

#include "data/tables/ConfigFightGift.h"

namespace {

// Warning levels carry the boss mark too, although the previews at the two ends look for Boss
// levels only.
bool IsMarked(const ConfigShowNpcOnMatchRecord& r) {
    return r.bossType == eBossType::Boss || r.bossType == eBossType::Warning;
}

// The gift dots compare a 1-based gift level with a 0-based list index, as the row always has.
bool GiftAt(const ConfigFightGift* gifts, int index) {
    if (!gifts) return false;
    return std::any_of(gifts->records.begin(), gifts->records.end(),
                       [index](const ConfigFightGiftRecord& r) { return r.level == index; });
}

} // namespace

// Both directions clamp their start, so a level outside the list is accepted. Searching back from
// level 0 starts at -1 and finds nothing.
std::optional<size_t> RowModel::GetConfigLevelBoss(const std::vector<ConfigShowNpcOnMatchRecord>& levels, int level,
                                                   bool isPass, eBossType bossType) {
    const int n = static_cast<int>(levels.size());
    if (isPass) {
        for (int i = std::min(level - 1, n - 1); i >= 0; --i)
            if (levels[static_cast<size_t>(i)].bossType == bossType) return static_cast<size_t>(i);
        return std::nullopt;
    }
    for (int i = std::max(level, 0); i < n; ++i)
        if (levels[static_cast<size_t>(i)].bossType == bossType) return static_cast<size_t>(i);
    return std::nullopt;
}

int RowModel::HeadPartOf(const std::vector<ConfigPart>& parts, int characterId) {
    for (const auto& p : parts)
        if (p.characterId == characterId && p.partType == ePartType::Head) return p.partId;
    return -1;
}

RowModel RowModel::Build(const std::vector<ConfigShowNpcOnMatchRecord>& levels, int progress,
                         const ConfigFightGift* gifts, const std::vector<ConfigPart>& parts, bool dotsHaveGift,
                         bool lastHasGift) {
    RowModel row;
    const int P = progress;
    const int size = static_cast<int>(levels.size());
    row.levelNumber = P + 1;
    row.levelCounter = P;

    // The segment up to the next part level: a run of more than two plain levels before it lengthens the row.
    std::optional<int> q;
    for (int i = std::max(P, 0); i < size; ++i)
        if (levels[static_cast<size_t>(i)].reward._Type == RewardType::PART) {
            q = i;
            break;
        }
    if (q && *q > 0) {
        // Counts the levels before the part level, back to the previous part or coin reward. With
        // the part at index 9 and a coin at 4, indices 8 to 5 give m = 4, so the row gets 5 + 2 =
        // 7 dots and the counter moves up by 2.
        int m = 0;
        for (int j = *q - 1; j >= 0; --j) {
            const RewardType t = levels[static_cast<size_t>(j)].reward._Type;
            if (t == RewardType::PART || t == RewardType::COIN) break;
            ++m;
        }
        if (m >= 3) {
            row.dotCount = BaseDots + (m - 2);
            row.levelCounter += m - 2;
        }
    }
    // Leaves items empty. It must come before the index clamping below, which needs at least one
    // level for a valid range.
    if (P >= size || size == 0) {
        row.hidden = true;
        return row;
    }

    // The fixed last item takes part in the cycle. In a row of 5 dots N is 6, so progress 7 puts
    // the current mark on item 1.
    const int N = row.dotCount + 1;
    row.current = ((row.levelCounter % N) + N) % N;
    auto clampIndex = [size](int i) { return std::clamp(i, 0, size - 1); };
    const auto& at = [&levels](int i) -> const ConfigShowNpcOnMatchRecord& { return levels[static_cast<size_t>(i)]; };

    if (auto last = GetConfigLevelBoss(levels, P, true, eBossType::Boss))
        row.startPreviewPartId = HeadPartOf(parts, levels[*last].characterId);
    // In a row that was not lengthened the search starts at the current level itself, so a Boss
    // level about to be played is the one previewed.
    const int k = row.levelCounter > P ? row.levelCounter - 1 : row.levelCounter;
    const auto next = GetConfigLevelBoss(levels, k, false, eBossType::Boss);
    const int nextHead = next ? HeadPartOf(parts, levels[*next].characterId) : -1;
    const int comingFrom = row.levelCounter > P ? row.levelCounter : P + 1;

    row.items.resize(static_cast<size_t>(N));
    for (int i = 0; i < N; ++i) {
        Item& it = row.items[static_cast<size_t>(i)];
        const bool isLast = i == N - 1;
        const bool hasGift = isLast ? lastHasGift : dotsHaveGift;
        // The last item previews the next boss while one remains, and takes the arrow when the
        // cycle reaches it. With no Boss level left it falls through and is treated as an ordinary
        // dot.
        if (isLast && next && i >= row.current) {
            it.kind = Kind::BossPreview;
            it.previewPartId = nextHead;
            it.arrow = i == row.current;
            continue;
        }
        if (i == row.current) {
            it.kind = Kind::Current;
            it.levelIndex = clampIndex(P);
            it.sprite = Sprite::Current;
            it.arrow = true;
            // The boss mark wins over the gift mark, so a level that has both shows the boss.
            if (IsMarked(at(it.levelIndex))) it.bossMark = true;
            else it.giftMark = hasGift && GiftAt(gifts, P);
        } else if (i < row.current) {
            it.kind = Kind::Passed;
            // Counts back from the current level: progress 7 on item 1 makes item 0 stand for
            // index 6. In a lengthened row the current item can lie beyond the progress. Progress
            // 0 on item 2 would give -2 and -1, and both are clamped to 0.
            it.levelIndex = clampIndex(P - (row.current - i));
            it.sprite = Sprite::White;
            it.colour = ColourPassed;
            if (IsMarked(at(it.levelIndex))) {
                it.bossMark = true;
                it.size = Size::Boss;
            } else if (hasGift && GiftAt(gifts, it.levelIndex)) {
                it.giftMark = true;
                it.sprite = Sprite::Gift;
                // Overrides the passed tint, so the gift picture is drawn with white instead.
                it.colour = ColourWhite;
            } else {
                it.size = Size::Scaled;
            }
        } else {
            it.kind = Kind::Coming;
            // Without lengthening, the item right after the current one stands for P + 1. Near the
            // end of the list the clamp lets several dots repeat the last level.
            it.levelIndex = clampIndex(comingFrom + (i - row.current - 1));
            if (IsMarked(at(it.levelIndex))) {
                it.bossMark = true;
                it.sprite = Sprite::White;
                it.colour = ColourBoss;
                it.size = Size::Boss;
            } else if (hasGift && GiftAt(gifts, it.levelIndex)) {
                it.giftMark = true;
                it.sprite = Sprite::Gift;
            } else {
                it.sprite = Sprite::Next;
            }
        }
    }
    return row;
}
