/*
 * Loads every data table into a static field, then builds the character caches that depend on
 * those tables. One slot list drives loading, the path list, the presence check and the test
 * reset. Init starts a coroutine that runs LoadAll until it has once succeeded and hands over the
 * result after the frame ends. Problems collect in a ConfigLoadResult, where absent character
 * assets are tolerated and any other error makes the load fail.
 */
#include "data/tables/ConfigDataManager.h"

#include <limits>

#include <glm/glm.hpp>

#include "data/tables/TableAssets.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/ShapeRenderer.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(ConfigDataManager::ResetForTests)

std::shared_ptr<ConfigOffer> ConfigDataManager::configOffer;
// Same type as configOffer, but filled from its own asset.
std::shared_ptr<ConfigOffer> ConfigDataManager::configOfferMain;
std::shared_ptr<ConfigShowOffer> ConfigDataManager::configShowOffer;
std::shared_ptr<ConfigFighter> ConfigDataManager::configFighter;
std::shared_ptr<ConfigCharacters> ConfigDataManager::configCharacters;
std::shared_ptr<ConfigMap> ConfigDataManager::configMap;
std::shared_ptr<ConfigAI> ConfigDataManager::configAI;
std::shared_ptr<ConfigBigBossAI> ConfigDataManager::configBigBossAI;
std::shared_ptr<ConfigBigBossInfo> ConfigDataManager::configBigBossInfo;
std::shared_ptr<ConfigDailyReward> ConfigDataManager::configDailyReward;
std::shared_ptr<ConfigBooster> ConfigDataManager::configBooster;
std::shared_ptr<ConfigSoundCharacter> ConfigDataManager::configSoundCharacter;
std::shared_ptr<ConfigIntroAnimationCharacter> ConfigDataManager::configIntroAnimationCharacter;
std::shared_ptr<ConfigBattlePassNew> ConfigDataManager::configBattlePassNew;
std::shared_ptr<ConfigShowNpcOnMatch> ConfigDataManager::configShowNpcOnMatch;
std::shared_ptr<ConfigDailyTask> ConfigDataManager::configDailyTask;
std::shared_ptr<ConfigMoveCoin> ConfigDataManager::configMoveCoin;
std::shared_ptr<ConfigPosAndSizePartUI> ConfigDataManager::configPosAndSizePartUI;
std::shared_ptr<ConfigFightGift> ConfigDataManager::configFightGift;
std::shared_ptr<ConfigUpLevelNpc> ConfigDataManager::configUpLevelNpc;

namespace {

// One table: its path and how to load it into its static field.
struct TableSlot {
    // Kept as a bare pointer, here and in the load closure, so it must outlive the slot; string
    // literals do.
    const char* path;
    std::function<bool(std::string*)> load; // loads into the field; false with the reason on failure
    std::function<bool()> present;
    std::function<void()> clear;
};

// Binds a path to a field and hides the table type, so tables of different types fit in one list.
// The closures keep the field's address, which is valid for the whole run because the fields are
// static.
template <class T> TableSlot Slot(const char* path, std::shared_ptr<T>& field) {
    std::shared_ptr<T>* f = &field;
    return TableSlot{path,
                     [f, path](std::string* error) {
                         *f = TableAssets::Load<T>(path, error);
                         return *f != nullptr;
                     },
                     [f] { return *f != nullptr; }, [f] { f->reset(); }};
}

// A new table needs an entry here; without it LoadAll skips it, AllTablesLoaded does not notice it
// and ResetForTests leaves it filled.
const std::vector<TableSlot>& Slots() {
    using M = ConfigDataManager;
    static const std::vector<TableSlot> slots{
        Slot("DataTable/ConfigOffer", M::configOffer),
        Slot("DataTable/ConfigOfferMain", M::configOfferMain),
        Slot("DataTable/ConfigShowOffer", M::configShowOffer),
        Slot("DataTable/ConfigFighter", M::configFighter),
        Slot("DataTable/ConfigCharacters", M::configCharacters),
        Slot("DataTable/ConfigMap", M::configMap),
        Slot("DataTable/ConfigAI", M::configAI),
        Slot("DataTable/ConfigBigBossAI", M::configBigBossAI),
        Slot("DataTable/ConfigBigBossInfo", M::configBigBossInfo),
        Slot("DataTable/ConfigDailyReward", M::configDailyReward),
        Slot("DataTable/ConfigBooster", M::configBooster),
        Slot("DataTable/ConfigSoundCharacter", M::configSoundCharacter),
        Slot("DataTable/ConfigIntroAnimationCharacter", M::configIntroAnimationCharacter),
        Slot("DataTable/ConfigBattlePassNew", M::configBattlePassNew),
        Slot("DataTable/ConfigShowNpcOnMatch", M::configShowNpcOnMatch),
        Slot("DataTable/ConfigDailyTask", M::configDailyTask),
        Slot("DataTable/ConfigMoveCoin", M::configMoveCoin),
        Slot("DataTable/ConfigPosAndSizePartUI", M::configPosAndSizePartUI),
        Slot("DataTable/ConfigFightGift", M::configFightGift),
        Slot("DataTable/ConfigUpLevelNpc", M::configUpLevelNpc),
    };
    return slots;
}

// Adds a blocking error unless the caller also lists the line as absent.
void Report(ConfigLoadResult& result, const std::string& line) {
    engine::Log::Error("ConfigDataManager: ", line);
    result.errors.push_back(line);
}

// A character's own asset: reported, and the game goes on without it.
void ReportAbsent(ConfigLoadResult& result, const std::string& line) {
    Report(result, line);
    // The line now stands in both lists, and LoadAll relies on that when it compares their sizes.
    result.absentAssets.push_back(line);
}

// A model or fighter template must exist for the battle to build its fighters. A hero's model that is missing
// only takes that hero out (absent); a base fighter template stops the game.
CharacterTemplatePtr LoadTemplate(ConfigLoadResult& result, const std::string& path, const std::string& usedBy,
                                  bool characterAsset) {
    // characterAsset decides whether a failure below is tolerated or makes the whole load fail.
    auto report = [&](const std::string& line) { characterAsset ? ReportAbsent(result, line) : Report(result, line); };
    // Checked before loading so the message can name both the resource path and the file behind
    // it.
    if (!engine::Resources::Exists(path)) {
        report("missing template '" + path + "' (" + engine::Resources::FilePath(path) + "), used by " + usedBy);
        return nullptr;
    }
    std::string error;
    CharacterTemplatePtr t = engine::Template::Load(path, &error);
    if (!t) report(error + " (used by " + usedBy + ")");
    return t;
}

// Needs the tables already loaded and the caches already empty: keys that are present get skipped,
// so stale entries would survive.
void FillCaches(ConfigLoadResult& result) {
    {
        const std::string path = ConfigDataManager::IdlePartControlPath();
        std::string error;
        auto json = engine::Resources::LoadJson(path, &error);
        std::vector<std::string> problems;
        std::shared_ptr<const engine::AnimatorController> controller;
        if (json) controller = engine::AnimatorController::Parse("Idle_Part_Control", *json, problems);
        if (!json) Report(result, "missing animator controller: " + error);
        // Parse problems go through Report, so even one of them makes the load fail, though
        // whatever controller Parse returned is still stored.
        for (const auto& p : problems) Report(result, engine::Resources::DisplayPath(path) + ": " + p);
        GameLoadData::idlePartControl = controller;
    }

    // Heroes share model templates: each link is loaded once and kept under its name, missing ones as null.
    auto checkLink = [&](const std::string& link, const std::string& usedBy) {
        // Null entries count too, so a missing model used by several heroes is reported once,
        // naming only its first user.
        if (GameLoadData::allCharacterPrefabs.count(link)) return;
        GameLoadData::allCharacterPrefabs[link] =
            LoadTemplate(result, ConfigDataManager::CharacterPrefabPath(link), usedBy, true);
    };

    // When the fighter table failed to load, its error is already reported and the character
    // caches just stay empty.
    if (ConfigDataManager::configFighter) {
        for (size_t i = 0; i < ConfigDataManager::configFighter->records.size(); ++i) {
            const auto& fighter = ConfigDataManager::configFighter->records[i];
            const std::string key = fighter.CharacterKey();
            const std::string where = "DataTable/ConfigFighter $.records[" + std::to_string(i) + "]";
            if (GameLoadData::allCharacterInfo.count(key)) continue; // keys are unique; the first record wins
            std::string error;
            auto info = TableAssets::Load<CharacterInfo>(ConfigDataManager::CharacterInfoPath(key), &error);
            if (!info) {
                ReportAbsent(result, error + " (character '" + key + "' of " + where + "; the character is left out)");
                // Nothing is stored under the key, so a later record with the same key would try
                // the load again.
                continue;
            }
            auto power = TableAssets::Load<CharacterPower>(ConfigDataManager::CharacterPowerPath(key), &error);
            // Unlike missing info, missing power does not drop the character: it stays in both
            // maps with a null power, which readers must expect.
            if (!power) ReportAbsent(result, error + " (character '" + key + "' of " + where + ")");
            GameLoadData::allCharacterInfo[key] = info;
            GameLoadData::allCharacterPower[key] = power;
            checkLink(info->linkCharacterPrefab, ConfigDataManager::CharacterInfoPath(key));
        }
    }
    // Bosses share the cache and the leniency of hero models, so a missing boss model does not
    // stop the game either.
    if (ConfigDataManager::configBigBossInfo) {
        for (const auto& boss : ConfigDataManager::configBigBossInfo->records)
            checkLink(boss.nameLinkBigBossPrefab, "big boss '" + boss.nameBigBoss + "'");
    }
    // These three pass false: without any one of them the load fails.
    GameLoadData::allBaseCharacterPrefabs["Player"] = LoadTemplate(result, "Characters/PLAYER", "the player fighter", false);
    GameLoadData::allBaseCharacterPrefabs["Npc"] = LoadTemplate(result, "Characters/NPC", "the opponent fighter", false);
    GameLoadData::allBaseCharacterPrefabs["NpcBigBoss"] =
        LoadTemplate(result, "Characters/NPC_Boss", "the big-boss fighter", false);
}

} // namespace

// Order matters, because PartName uses the part type's numeric value as the index: value 0 gives
// "Body".
const std::vector<std::string>& ConfigDataManager::DefaultPartNames() {
    static const std::vector<std::string> names{"Body", "Head", "Right Arm", "Left Arm", "Right Leg", "Left Leg"};
    return names;
}

const std::vector<std::string>& ConfigDataManager::TablePaths() {
    // Built once from the slots, so the paths come in loading order.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p;
        for (const auto& s : Slots()) p.emplace_back(s.path);
        return p;
    }();
    return paths;
}

// The callback gets the result later, from the coroutine. A call made during loading is dropped
// and its callback never runs.
void ConfigDataManager::Init(std::function<void(const ConfigLoadResult&)> callBack) {
    if (mLoading) {
        engine::Log::Error("ConfigDataManager: Init while the tables are loading; ignored");
        return;
    }
    StartCoroutine(CRLoad(std::move(callBack)));
}

engine::Routine ConfigDataManager::CRLoad(std::function<void(const ConfigLoadResult&)> callBack) {
    ConfigLoadResult result;
    // After a successful load the tables are not read again, and this result carries no error or
    // absent lines, even if the first load had some.
    if (mInitDone) {
        result.ok = true;
    } else {
        mLoading = true;
        result = LoadAll();
        // A failed load leaves this false, so the next Init loads everything afresh.
        mInitDone = result.ok;
        mLoading = false;
    }
    // Both branches wait here, so callers get the callback at the same point whether or not a load
    // took place.
    co_await engine::EndOfFrame();
    if (callBack) callBack(result);
}

// Shifts the target so that the centre of its drawn shape, rather than its pivot, is brought to
// the parent's position.
void ConfigDataManager::UpdateCenter(engine::GameObject* target, engine::GameObject* parent) {
    if (!target || !parent) {
        // With both missing, the message names the target.
        engine::Log::Error("ConfigDataManager::UpdateCenter: no ", target ? "parent" : "target");
        return;
    }
    engine::Transform& t = target->GetTransform();
    glm::vec3 local = t.LocalPosition();
    // Clears the old x and y offset before the bounds are read, so the correction starts from a
    // known place; z is kept.
    t.SetLocalPosition({0.0f, 0.0f, local.z});
    auto* shape = target->GetComponentInChildren<engine::ShapeRenderer>();
    // Without a shape the target stays at the cleared position.
    if (!shape) return;
    const glm::vec3 centre = shape->BoundsCenter();
    // A parent at (5, 2, 0) and a centre at (6, 2, 0) give a shift of (-1, 0, 0).
    t.Translate(parent->GetTransform().Position() - centre);
}

// Reloads this one table outside LoadAll. A failure is only logged and leaves the field null,
// after which AllTablesLoaded returns false.
void ConfigDataManager::LoadConfigShowNpcOnMatch() {
    std::string error;
    configShowNpcOnMatch = TableAssets::Load<ConfigShowNpcOnMatch>("DataTable/ConfigShowNpcOnMatch", &error);
    if (!configShowNpcOnMatch) engine::Log::Error("ConfigDataManager: ", error);
}

ConfigLoadResult ConfigDataManager::LoadAll() {
    ConfigLoadResult result;
    // A failing table does not end the loop, so one run reports all the broken ones.
    for (const auto& slot : Slots()) {
        std::string error;
        if (!slot.load(&error)) Report(result, error.empty() ? std::string("cannot load ") + slot.path : error);
    }
    // Must come before FillCaches, or models cached as null by an earlier failed load would not be
    // tried again.
    GameLoadData::Reset();
    FillCaches(result);
    // Absent assets are counted in both lists, so equal sizes mean nothing else failed. Two absent
    // characters give 2 and 2, which passes; a broken table as well gives 3 and 2, which fails.
    result.ok = result.errors.size() == result.absentAssets.size();
    return result;
}

// Looks at the table fields only, so it can be true while a required fighter template is missing.
bool ConfigDataManager::AllTablesLoaded() {
    for (const auto& slot : Slots())
        if (!slot.present()) return false;
    return true;
}

void ConfigDataManager::ResetForTests() {
    SingletonMono::ResetForTests();
    for (const auto& slot : Slots()) slot.clear();
    GameLoadData::Reset();
}

std::string ConfigPart::PartName() const {
    // Names come from the manager in the scene when there is one; asking never creates it.
    const ConfigDataManager* manager = ConfigDataManager::IsInstanceValid() ? ConfigDataManager::instance() : nullptr;
    const auto& names = manager ? manager->partNames : ConfigDataManager::DefaultPartNames();
    // A negative type becomes a huge index, so it yields an empty name just like one past the end.
    // A manager with a shortened list does the same for the types it lacks.
    size_t index = static_cast<size_t>(partType);
    return index < names.size() ? names[index] : std::string();
}

// Throws instead of returning null, so callers need no check. The reference does not keep the
// table alive across a reload or reset.
const ConfigCharacters& ConfigDataManager::Characters() {
    if (!configCharacters) throw std::logic_error("the heroes table (Characters) is not loaded");
    return *configCharacters;
}
