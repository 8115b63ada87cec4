#pragma once
// What the content checks of the tables share: the error list, the names other files are checked against
// (clips and fighter-controller slots, sounds, pool names, weight classes), the reward checks and the path
// helpers. TableValidator loads the tables, makes one checker and runs each concern's checks over it, each in
// its own file: the animation index (AnimationTableChecks.cpp), the roster (RosterTableChecks.cpp), the story
// (StoryTableChecks.cpp) and the economy (EconomyTableChecks.cpp). Screens and kits register checks of their
// own with KF_REGISTER_VALIDATOR in their folders. One message per fault: "<file>: <JSON path>: <what>".
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/record/RewardData.h"
#include "data/tables/HitEvent.h"
#include "framework/pool/IntPoolData.h"

namespace tablechecks {

// The display path of a resource ("DataTable/ConfigMap" -> "DataTable/ConfigMap.json").
std::string File(const std::string& resourcePath);
inline std::string Idx(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }
inline std::string Q(const std::string& s) { return "'" + s + "'"; }
inline std::string TwoDigits(size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The first story opponent wears the six parts from here (its hero's own block).
inline constexpr size_t kFirstStoryOpponentBlock = 125;

class TableChecker {
public:
    explicit TableChecker(std::vector<std::string>& errors) : mErrors(errors) {}

    void Error(const std::string& file, const std::string& path, const std::string& what) {
        mErrors.push_back(file + ": " + path + ": " + what);
    }
    size_t Count() const { return mErrors.size(); }

    // ---- animation (AnimationTableChecks.cpp) ----
    // Indexes the clip libraries, controllers and override sets, read by the engine's animation loaders.
    void LoadAnimation();
    // A clip name that must be in a clip library; returns its length.
    std::optional<float> ClipName(const std::string& file, const std::string& path, const std::string& name);
    // A slot of the fighter controller.
    void Slot(const std::string& file, const std::string& path, const std::string& name);

    // ---- sounds, pools, weights ----
    std::set<std::string> sounds;
    std::set<float> weights;

    void Sound(const std::string& file, const std::string& path, const std::string& name);
    void Pool(const std::string& file, const std::string& path, const KFramework::IntPoolData& pool, bool optional = false);
    void Forces(const std::string& file, const std::string& path, const std::vector<HitForceOnWeightInfo>& list);

    // ---- rewards (the roster must be loaded) ----
    void Reward(const std::string& file, const std::string& path, const RewardData& reward, bool allowNone);
    // The substitute reward at `path` (may be None); a part reward needs one that is not a part, for players
    // who own the part already.
    void Alternative(const std::string& file, const std::string& path, const RewardData& part, const RewardData& alternative);

private:
    struct Clip {
        float length = 0.0f;
        std::string file;
    };
    std::vector<std::string>& mErrors;
    std::map<std::string, Clip> mClips;
    std::map<std::string, std::set<std::string>> mControllers;
    std::map<std::string, std::pair<std::string, std::string>> mPools;
};

// Each concern's checks over the loaded tables; a table that did not load is skipped (its load error is
// already in the list).
void CheckRosterTables(TableChecker& c);
void CheckStoryTables(TableChecker& c);
void CheckEconomyTables(TableChecker& c);

} // namespace tablechecks
