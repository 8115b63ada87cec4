/*
 * Plain arithmetic for paging the bosses and measuring progress. Page combines StartIndex and
 * CurrentPlace, so both must be given the same node count.
 */
#include "screens/story/LevelMapModel.h"

#include <algorithm>

// With 5 nodes and boss 7 this gives 7 - 2 - 1 = 4. The first group would give -1 and is raised to
// 0.
int LevelMapModel::StartIndex(int indexBigBoss, int nodes) {
    if (nodes <= 0) return 0;
    return std::max(indexBigBoss - indexBigBoss % nodes - 1, 0);
}

std::vector<LevelMapModel::Node> LevelMapModel::Page(int indexBigBoss, int nodes, const std::vector<std::string>& bossNames,
                                                    const std::vector<std::string>& mapDataNames) {
    std::vector<Node> out;
    const int t = CurrentPlace(indexBigBoss, nodes);
    for (int b = StartIndex(indexBigBoss, nodes); b < static_cast<int>(bossNames.size()) && static_cast<int>(out.size()) < nodes; ++b) {
        Node n;
        n.bossIndex = b;
        const auto it = std::find(mapDataNames.begin(), mapDataNames.end(), bossNames[static_cast<size_t>(b)]);
        if (it != mapDataNames.end()) n.mapData = static_cast<int>(it - mapDataNames.begin());
        // Taken before the push, so it is this node's own place. For boss 7 and 5 nodes, places 0
        // to 2 are grey and place 3 is current.
        const int place = static_cast<int>(out.size());
        n.current = place == t;
        n.grey = place < t;
        out.push_back(n);
    }
    return out;
}

BigBossProgress BigBossProgress::Of(bool canShowFirstBoss, int levelCounterBigBoss) {
    BigBossProgress p;
    p.period = canShowFirstBoss ? 5 : 10;
    // The double modulo keeps the remainder non-negative: -3 with period 5 gives 2.
    p.remainder = ((levelCounterBigBoss % p.period) + p.period) % p.period;
    p.levelsLeft = p.period - p.remainder;
    // A multiple of the period counts as full, except zero: 10 of 5 fills the bar, 7 gives 0.4.
    p.fill = p.remainder == 0 && levelCounterBigBoss != 0 ? 1.0f
                                                          : static_cast<float>(p.remainder) / static_cast<float>(p.period);
    p.ready = p.fill >= 1.0f;
    return p;
}
