/*
 * Picks the opponent's tuning record by scanning the table, either by id or by a weighted random
 * draw within one difficulty.
 */
#include "data/tables/ConfigAI.h"

#include <algorithm>
#include <vector>

const ConfigAIRecord* ConfigAI::GetAiLevel(int32_t id) const {
    for (const auto& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

const ConfigAIRecord* ConfigAI::GetAiDiffcult(GameDifficult difficult, int32_t& indexAI, engine::Random& random) const {
    std::vector<const ConfigAIRecord*> matching;
    for (const auto& r : records)
        if (r.diffcult == static_cast<int32_t>(difficult)) matching.push_back(&r);
    // Drawn before the empty check, so a difficulty without records still advances the random
    // stream. Draws -1 and 0 both become 0.
    int32_t index = std::clamp(random.Range(-1, 3), 0, 2);
    if (matching.empty()) {
        indexAI = -1;
        return nullptr;
    }
    // With two records a draw of 2 falls to 1, making each equally likely.
    index = std::min(index, static_cast<int32_t>(matching.size()) - 1);
    indexAI = index;
    return matching[static_cast<size_t>(index)];
}

const ConfigAIRecord* ConfigAI::GetAiDiffcult(GameDifficult difficult, int32_t& indexAI) const {
    return GetAiDiffcult(difficult, indexAI, engine::Random::Global());
}
