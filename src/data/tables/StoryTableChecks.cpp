// The story's checks: the maps (scene build indices), the story levels and how opponents grow with rarity
// and difficulty.
#include "data/tables/TableChecker.h"

#include <optional>

#include "data/tables/ConfigDataManager.h"
#include "engine/data/Resources.h"

namespace tablechecks {

namespace {

// Map ids are numbered from 1 in list order, so the table needs at least this many records for the
// big-boss map to exist: three records are reported, four pass.
const size_t kBigBossMapId = 4;

void CheckMaps(TableChecker& c) {
    const auto& maps = *ConfigDataManager::configMap;
    const std::string f = File("DataTable/ConfigMap");
    for (size_t i = 0; i < maps.records.size(); ++i)
        if (maps.records[i].id != static_cast<int32_t>(i) + 1)
            c.Error(f, Idx("$.records", i) + ".id", "maps are numbered from 1 in order (the id is drawn and clamped)");
    if (maps.records.size() < kBigBossMapId) c.Error(f, "$.records", "map 4 is the big-boss map");
    // Map ids are scene build indices.
    std::optional<engine::Json> list;
    // The build list is optional here. When it is absent, unreadable or has no scenes, the scene
    // test is skipped without an error.
    if (engine::Resources::Exists("Scenes/BuildList")) list = engine::Resources::LoadJson("Scenes/BuildList");
    if (list && list->contains("scenes") && (*list)["scenes"].is_array() && !(*list)["scenes"].empty()) {
        // Build indices count from 0, so a map id must be below the number of scenes. Four maps
        // with ids 1 to 4 therefore need a list of at least five scenes.
        size_t scenes = (*list)["scenes"].size();
        for (size_t i = 0; i < maps.records.size(); ++i)
            if (maps.records[i].id < 0 || static_cast<size_t>(maps.records[i].id) >= scenes)
                c.Error(f, Idx("$.records", i) + ".id", "no scene with build index " + std::to_string(maps.records[i].id));
    }
}

// Dereferences the story, roster and AI tables without testing them, so CheckStoryTables calls it
// only when all three are loaded. A faulty record doesn't end the loop, and one record can add
// several messages.
void CheckStory(TableChecker& c) {
    const auto& t = *ConfigDataManager::configShowNpcOnMatch;
    const std::string f = File("DataTable/ConfigShowNpcOnMatch");
    // A characterId is a position in this list: with 10 heroes, 0 to 9 pass and 10 is reported.
    const auto heroes = ConfigDataManager::configCharacters->characters.size();
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.id != static_cast<int32_t>(i) + 1) c.Error(f, p + ".id", "levels are numbered from 1 in order");
        if (r.characterId < 0 || static_cast<size_t>(r.characterId) >= heroes) c.Error(f, p + ".characterId", "no such hero");
        if (!ConfigDataManager::configAI->GetAiLevel(r.indexAI)) c.Error(f, p + ".indexAI", "no AI level " + std::to_string(r.indexAI));
        // An empty name marks a number that matches no listed eBossType value, so a new level kind
        // must also be added to that enum's name list.
        if (EnumName(r.bossType).empty()) c.Error(f, p + ".bossType", "not a level kind");
        // Exactly 1 is accepted and 0 is not.
        if (r.forceNormal <= 0 || r.forceNormal > 1 || r.forceUltimate <= 0 || r.forceUltimate > 1)
            c.Error(f, p, "forcing thresholds are shares of health above 0 and at most 1");
        // The limit itself is refused: -0.5 passes, -1 is reported. The message names the record
        // but not which of the three difficulties failed.
        for (const auto* s : {&r.scaleValueEasy, &r.scaleValueMedium, &r.scaleValueHard})
            if (s->scaleDMG <= -1 || s->scaleHP <= -1) c.Error(f, p, "a scale must leave the opponent some health and damage");
        if (!IsValidUnlockType(static_cast<int>(r.unlockType))) c.Error(f, p + ".unlockType", "not an unlock type");
        // None is not allowed here, so a level without a reward is an error, while the alternative
        // below may be None unless the reward is a part.
        c.Reward(f, p + ".reward", r.reward, false);
        c.Alternative(f, p + ".alternativeReward", r.reward, r.alternativeReward);
    }
    if (t.records.empty()) c.Error(f, "$.records", "the story needs levels");
    // The first story opponent wears its hero's body with the parts that follow the first-level block.
    const auto& parts = ConfigDataManager::configCharacters->parts;
    // The size test keeps the index in range: with 125 parts or fewer the comparison is skipped.
    // Only the owner of the part at index 125 is compared with the first level's hero.
    if (!t.records.empty() && parts.size() > kFirstStoryOpponentBlock &&
        t.records[0].characterId != parts[kFirstStoryOpponentBlock].characterId)
        c.Error(f, "$.records[0].characterId", "the first level's hero must own parts 125-130");
}

void CheckUpLevelNpc(TableChecker& c) {
    const auto& t = *ConfigDataManager::configUpLevelNpc;
    const std::string f = File("DataTable/ConfigUpLevelNpc");
    // Goes through each pairing of rarity and difficulty and reports every missing one separately,
    // so a gap shows up here instead of in a lookup during play.
    for (int r = 0; r <= static_cast<int>(eRarity::Mythical); ++r)
        for (int d = 0; d < GameDifficultCount; ++d)
            if (!t.Get(static_cast<eRarity>(r), static_cast<GameDifficult>(d)))
                c.Error(f, "$.records", "no record for " + std::string(EnumName(static_cast<eRarity>(r))) + " on " +
                                            std::string(EnumName(static_cast<GameDifficult>(d))));
    for (size_t i = 0; i < t.records.size(); ++i)
        if (t.records[i].percentUpNpc < 1) c.Error(f, Idx("$.records", i) + ".percentUpNpc", "opponents never get weaker (at least 1)");
}

} // namespace

// Each table pointer is tested before the check that dereferences it. A missing roster or AI table
// skips the story levels only; maps and opponent growth are still checked.
void CheckStoryTables(TableChecker& c) {
    using M = ConfigDataManager;
    if (M::configMap) CheckMaps(c);
    if (M::configCharacters && M::configShowNpcOnMatch && M::configAI) CheckStory(c);
    if (M::configUpLevelNpc) CheckUpLevelNpc(c);
}

} // namespace tablechecks
