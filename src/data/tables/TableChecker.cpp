/*
 * Shared checks that the table checks call with a file, a JSON path and a value. Faults are
 * appended to the error list and the caller carries on, so one run can report many. Sound and
 * Forces compare against the public sets sounds and weights, which must be filled before they are
 * called. Pool remembers names across calls, so it can find conflicts between different files.
 */
#include "data/tables/TableChecker.h"

#include <algorithm>

#include "data/tables/ConfigDataManager.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"

namespace tablechecks {

std::string File(const std::string& resourcePath) { return engine::Resources::DisplayPath(resourcePath); }

void TableChecker::Sound(const std::string& file, const std::string& path, const std::string& name) {
    // Without the sound table its own load error says it all, not one line per sound that names it.
    if (!ConfigDataManager::configSoundCharacter) return;
    if (!sounds.count(name)) Error(file, path, "sound " + Q(name) + " is not in DataTable/ConfigSoundCharacter");
}

void TableChecker::Pool(const std::string& file, const std::string& path, const KFramework::IntPoolData& pool, bool optional) {
    // An empty name means no pool: it is accepted when optional and reported otherwise, and in
    // both cases the template and count are left unchecked.
    if (pool.namePoolObject.empty()) {
        if (!optional) Error(file, path + ".namePoolObject", "a pool needs a name");
        return;
    }
    if (pool.templateLink.empty()) Error(file, path + ".templateLink", "pool " + Q(pool.namePoolObject) + " needs a template");
    if (pool.num < 1) Error(file, path + ".num", "pool " + Q(pool.namePoolObject) + " must make at least one copy");
    // Pools are found by name: one name, one template.
    auto [it, fresh] = mPools.emplace(pool.namePoolObject, std::make_pair(pool.templateLink, file + ": " + path));
    // emplace leaves an existing entry alone, so the first template seen for a name stays the
    // reference. If a name comes with A, then B, then A, only the second use is reported, and its
    // message points to where A was first given.
    if (!fresh && it->second.first != pool.templateLink)
        Error(file, path + ".templateLink",
              "pool " + Q(pool.namePoolObject) + " uses " + Q(pool.templateLink) + " but " + it->second.second + " gives it " +
                  Q(it->second.first));
}

void TableChecker::Forces(const std::string& file, const std::string& path, const std::vector<HitForceOnWeightInfo>& list) {
    // Weights are matched by exact float equality, so both sides must hold the same value. An
    // empty list gives one error for each known weight; entries for other weights are not
    // reported.
    for (float w : weights) {
        bool found = std::any_of(list.begin(), list.end(), [&](const auto& f) { return f.weight == w; });
        if (!found) Error(file, path, "no force for the weight class " + engine::FormatFloat(w));
    }
}

void TableChecker::Reward(const std::string& f, const std::string& p, const RewardData& r, bool allowNone) {
    if (r._Type == RewardType::None) {
        if (!allowNone) Error(f, p, "a reward is needed here");
        return;
    }
    // The amount is read according to the type, so an unknown type ends the check here.
    if (!IsValidRewardType(static_cast<int>(r._Type))) {
        Error(f, p + "._Type", "not a reward type");
        return;
    }
    const auto& parts = ConfigDataManager::configCharacters->parts;
    const auto& heroes = ConfigDataManager::configCharacters->characters;
    if (r._Type == RewardType::PART && (r._Amount < 0 || static_cast<size_t>(r._Amount) >= parts.size()))
        Error(f, p + "._Amount", "no part " + std::to_string(r._Amount));
    else if (r._Type == RewardType::CHARACTER && (r._Amount < 0 || static_cast<size_t>(r._Amount) >= heroes.size()))
        Error(f, p + "._Amount", "no hero " + std::to_string(r._Amount));
    else if (r._Amount <= 0)
        Error(f, p + "._Amount", "an amount above 0");
}

void TableChecker::Alternative(const std::string& f, const std::string& p, const RewardData& part, const RewardData& alt) {
    // None passes this first step. The test below then refuses it, or another part, when the main
    // reward is a part.
    Reward(f, p, alt, true);
    if (part._Type == RewardType::PART && (alt._Type == RewardType::None || alt._Type == RewardType::PART))
        Error(f, p, "a part reward needs a substitute that is not a part");
}

} // namespace tablechecks
