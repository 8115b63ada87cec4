// `kfight --validate`, "skills": every skill and bullet template the heroes' records and the big-boss table
// link to, read as data: a bullet is tagged "SMALL_SKILL"; at most three phases; events in ascending time
// with action values -1 to 8; the clips a phase plays or times and the reactions its hit events name are in
// the libraries of every fighter that uses it; its sounds are in the fighters' sound table; a bone prefix
// (a field "nameParent...") names a bone of the fighters' model; a phase with effect records also has hit
// events (the loader fills their pools only then); and each kit's own rules (KitTemplateRules).
// The links themselves and the root's base are the "fighters" validator's.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigSoundCharacter.h"
#include "data/tables/GameLoadData.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "skills/BaseSkill.h"
#include "skills/kits/common/KitTemplateRules.h"

namespace {

std::string File(const std::string& resourcePath) { return engine::Resources::DisplayPath(resourcePath); }

// The registry knows a type by its name and factory, so a throwaway instance is built to ask
// whether it derives from BaseSkill. An unknown type, or one without a factory, counts as no
// skill.
bool IsSkillType(const std::string& typeName) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(typeName);
    if (type == nullptr || !type->create) return false;
    std::shared_ptr<engine::Component> probe = type->create();
    return dynamic_cast<BaseSkill*>(probe.get()) != nullptr;
}

// One link to a template. The user also names the clip library that must hold the template's
// clips.
struct Use {
    std::string user;   // hero key, or "Boss"
    bool bullet = false;
};

// Gathers the links first and checks afterwards, so a template shared by several heroes is read
// once but has its clips looked up for each of them. The libraries and bone names are cached for
// the whole run. The error list belongs to the caller and must outlive this object.
class SkillChecks {
public:
    explicit SkillChecks(std::vector<std::string>& errors) : mErrors(errors) {}

    void Add(const std::string& link, const std::string& user, bool bullet) {
        // A record without a link is not an error here. The same user may be added twice for one
        // link; Component reduces the users to a set.
        if (link.empty()) return;
        mUses[link].push_back({user, bullet});
    }

    void Run() {
        // The map is ordered, so errors come out by link and the order is the same on each run.
        for (const auto& [link, uses] : mUses) Check(link, uses);
    }

private:
    void Error(const std::string& file, const std::string& path, const std::string& message) {
        mErrors.push_back(file + ": " + path + ": " + message);
    }

    // Clip names of a library file under Animation/Clips (empty when it is missing).
    const std::set<std::string>& Library(const std::string& name) {
        auto it = mLibraries.find(name);
        if (it != mLibraries.end()) return it->second;
        // The entry is made before the file is read, so a missing or malformed library is
        // remembered as empty and not loaded again. References into a std::map stay valid when
        // other libraries are added.
        std::set<std::string>& out = mLibraries[name];
        if (auto json = engine::Resources::LoadJson("Animation/Clips/" + name); json && json->contains("clips"))
            for (const engine::Json& c : (*json)["clips"])
                if (c.is_object() && c.contains("name") && c["name"].is_string()) out.insert(c["name"].get<std::string>());
        return out;
    }

    // A clip may come from the shared "Base" library or from the user's own, which for the boss is
    // the library called "Boss".
    bool ClipFor(const std::string& user, const std::string& clip) {
        return Library("Base").count(clip) || Library(user).count(clip);
    }

    // Names of every node of the fighters' model templates.
    const std::set<std::string>& BoneNames() {
        if (mBonesRead) return mBones;
        // Set before reading, so that a run that finds no bones is not repeated for every prefix.
        mBonesRead = true;
        // A set, because several heroes may link to the same model.
        std::set<std::string> models;
        for (const auto& [key, info] : GameLoadData::allCharacterInfo)
            if (info && !info->linkCharacterPrefab.empty()) models.insert(info->linkCharacterPrefab);
        for (const std::string& model : models) {
            auto json = engine::Resources::LoadJson("Prefabs/Characters/Ver_Color/" + model);
            if (json) Walk(*json);
        }
        return mBones;
    }
    // Goes down the whole tree and adds to mBones. A node without a name is still searched for
    // named children.
    void Walk(const engine::Json& node) {
        if (!node.is_object()) return;
        if (node.contains("name") && node["name"].is_string()) mBones.insert(node["name"].get<std::string>());
        if (node.contains("children") && node["children"].is_array())
            for (const engine::Json& c : node["children"]) Walk(c);
    }

    bool Sound(const std::string& name) {
        const auto& table = ConfigDataManager::configSoundCharacter;
        // Without a sound table nothing can be judged, so every name passes instead of each one
        // being reported.
        return !table || table->GetConfigSoundData(name) != nullptr;
    }

    void Check(const std::string& link, const std::vector<Use>& uses) {
        if (!engine::Resources::Exists(link)) return; // the fighters' validator says so
        auto t = engine::Template::Load(link);
        if (!t) return;
        const engine::Json& root = t->Root();
        const std::string file = File(link);
        bool bullet = false;
        // One use as a bullet is enough to require the tag, even if another record links the same
        // template as a skill.
        for (const Use& u : uses) bullet = bullet || u.bullet;
        if (bullet && root.value("tag", std::string()) != "SMALL_SKILL")
            Error(file, "$.tag", "a bullet is tagged \"SMALL_SKILL\"");
        if (!root.contains("components") || !root["components"].is_array()) return;
        const engine::Json& components = root["components"];
        for (size_t i = 0; i < components.size(); ++i) {
            const engine::Json& c = components[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const std::string type = c["type"].get<std::string>();
            // A template's other components are passed over; a root may hold several skill
            // components, and each gets its own path in the messages.
            if (!IsSkillType(type)) continue;
            const std::string path = "$.components[" + std::to_string(i) + "]";
            Component(file, path, c, uses);
            // A kit without a rule of its own gets the shared checks alone. The rule writes to the
            // same error list.
            if (const KitRule* rule = KitTemplateRules::Find(type)) (*rule)(KitRuleContext{c, file, path, mErrors});
        }
    }

    void Component(const std::string& file, const std::string& path, const engine::Json& c, const std::vector<Use>& uses) {
        std::set<std::string> users;
        // Removes repeats, so a hero that links the template twice gets one error line per missing
        // clip.
        for (const Use& u : uses) users.insert(u.user);
        for (auto it = c.begin(); it != c.end(); ++it) {
            // With position 0, rfind tests whether the key starts with the text, so
            // "nameParentHand" is taken too.
            if (it.key().rfind("nameParent", 0) != 0 || !it.value().is_string()) continue;
            const std::string prefix = it.value().get<std::string>();
            bool found = false;
            // The value is itself a prefix: "Hand" is satisfied by a bone named "Hand_L".
            for (const std::string& bone : BoneNames()) found = found || bone.rfind(prefix, 0) == 0;
            // The empty case needs its own test, because every bone name starts with an empty
            // prefix and the search would succeed.
            if (prefix.empty() || !found) Error(file, path + "." + it.key(), "no bone of the fighters' model starts with \"" + prefix + "\"");
        }
        if (!c.contains("listAnimationInfo") || !c["listAnimationInfo"].is_array()) return;
        const engine::Json& phases = c["listAnimationInfo"];
        // The surplus is reported once, and the phases beyond the limit are still checked below.
        if (phases.size() > static_cast<size_t>(BaseSkill::kMaxPhases))
            Error(file, path + ".listAnimationInfo", "at most " + std::to_string(BaseSkill::kMaxPhases) + " phases (one per slot)");
        for (size_t p = 0; p < phases.size(); ++p) {
            const engine::Json& phase = phases[p];
            if (!phase.is_object()) continue;
            const std::string pp = path + ".listAnimationInfo[" + std::to_string(p) + "]";
            for (const char* field : {"nameAnim", "nameAnimOriginal"}) {
                const std::string clip = phase.value(field, std::string());
                // A missing or empty name means that the phase names no clip in this field.
                if (clip.empty()) continue;
                for (const std::string& user : users)
                    if (!ClipFor(user, clip)) Error(file, pp + "." + field, "no clip \"" + clip + "\" for " + user);
            }
            Events(file, pp, phase);
            // Zero when the list is absent or is not an array, which also makes the hit event loop
            // below do nothing.
            const size_t hits = phase.contains("arrayHitEvents") && phase["arrayHitEvents"].is_array()
                                    ? phase["arrayHitEvents"].size() : 0;
            const size_t effects = phase.contains("arrayEffectDatas") && phase["arrayEffectDatas"].is_array()
                                       ? phase["arrayEffectDatas"].size() : 0;
            if (effects > 0 && hits == 0)
                Error(file, pp + ".arrayEffectDatas", "effect records without hit events: the battle load fills no pool for them");
            if (phase.contains("arrayNameSound") && phase["arrayNameSound"].is_array())
                for (size_t s = 0; s < phase["arrayNameSound"].size(); ++s) {
                    const engine::Json& name = phase["arrayNameSound"][s];
                    if (name.is_string() && !Sound(name.get<std::string>()))
                        Error(file, pp + ".arrayNameSound[" + std::to_string(s) + "]",
                              "no sound \"" + name.get<std::string>() + "\" in the fighters' sound table");
                }
            for (size_t h = 0; h < hits; ++h) HitEventChecks(file, pp + ".arrayHitEvents[" + std::to_string(h) + "]",
                                                             phase["arrayHitEvents"][h], users);
        }
    }

    void Events(const std::string& file, const std::string& pp, const engine::Json& phase) {
        if (!phase.contains("arrayEventAction") || !phase["arrayEventAction"].is_array()) return;
        const engine::Json& events = phase["arrayEventAction"];
        // Low enough for any first event to pass.
        double last = -1e300;
        for (size_t e = 0; e < events.size(); ++e) {
            const engine::Json& ev = events[e];
            if (!ev.is_object()) continue;
            const std::string ep = pp + ".arrayEventAction[" + std::to_string(e) + "]";
            // A missing time reads as 0, so it is reported when an event before it has a later
            // time.
            const double at = ev.contains("durationAction") && ev["durationAction"].is_number() ? ev["durationAction"].get<double>() : 0.0;
            // Equal times are accepted.
            if (at < last) Error(file, ep + ".durationAction", "events are in ascending time");
            // Moves on after an error too: times 0.5, 0.2, 0.3 give one error, at 0.2, because 0.3
            // is then compared with 0.2.
            last = at;
            if (!ev.contains("arrayEnumActionSkill") || !ev["arrayEnumActionSkill"].is_array()) continue;
            for (size_t a = 0; a < ev["arrayEnumActionSkill"].size(); ++a) {
                const engine::Json& v = ev["arrayEnumActionSkill"][a];
                // The integer test comes first, so the value is not converted when it is text or a
                // fraction. -1 and 8 pass; 9 and 2.5 do not.
                if (!v.is_number_integer() || v.get<int>() < -1 || v.get<int>() > 8)
                    Error(file, ep + ".arrayEnumActionSkill[" + std::to_string(a) + "]", "an action is a value from -1 to 8");
            }
        }
    }

    void HitEventChecks(const std::string& file, const std::string& hp, const engine::Json& hit,
                        const std::set<std::string>& users) {
        if (!hit.is_object()) return;
        const std::string sound = hit.value("nameSoundHitted", std::string());
        if (!sound.empty() && !Sound(sound))
            Error(file, hp + ".nameSoundHitted", "no sound \"" + sound + "\" in the fighters' sound table");
        // The four reactions of a hit event: normal, on the wall, and the two for a knocked-out
        // victim. Those left out or without a clip name are skipped.
        for (const char* field : {"hitAnimNormal", "hitAnimOnWall", "hitAnimDead", "hitAnimDeadOnWall"}) {
            if (!hit.contains(field) || !hit[field].is_object()) continue;
            const std::string clip = hit[field].value("nameAnim", std::string());
            if (clip.empty()) continue;
            // The users are the attackers: a victim's reaction is looked for among the clips of
            // the one who strikes.
            for (const std::string& user : users)
                if (!ClipFor(user, clip))
                    Error(file, hp + "." + field + ".nameAnim",
                          "no reaction clip \"" + clip + "\" among " + user + "'s clips (its opponents take their reactions from there)");
        }
    }

    std::vector<std::string>& mErrors;
    std::map<std::string, std::vector<Use>> mUses;
    std::map<std::string, std::set<std::string>> mLibraries;
    std::set<std::string> mBones;
    bool mBonesRead = false;
};

// Only bullet moves carry templates of their own. The cast gives null for other kinds of move and
// for a null entry, and both are passed over.
void AddMoves(SkillChecks& c, const std::string& user, const std::vector<HitDataPtr>& moves) {
    for (const HitDataPtr& move : moves)
        if (const auto* bullet = dynamic_cast<const ConfigHitDataBullet*>(move.get()))
            for (const KFramework::IntPoolData& entry : bullet->listBulletData) c.Add(entry.templateLink, user, true);
}

} // namespace

KF_REGISTER_VALIDATOR("skills", [](std::vector<std::string>& errors) {
    // Another validator may have loaded the tables already, so they are loaded only when some are
    // missing.
    if (!ConfigDataManager::AllTablesLoaded()) ConfigDataManager::LoadAll();
    SkillChecks c(errors);
    for (const auto& [key, info] : GameLoadData::allCharacterInfo) {
        if (!info) continue;
        c.Add(info->skillData.templateLink, key, false);
        c.Add(info->ultimateData.templateLink, key, false);
        AddMoves(c, key, info->listConfigCombat);
    }
    // The boss adds its bullets but no skill or ultimate link.
    if (const auto& boss = ConfigDataManager::configBigBossInfo) AddMoves(c, "Boss", boss->listConfigCombatType01);
    // Runs after the last Add, since a template's checks need its full list of users.
    c.Run();
})
