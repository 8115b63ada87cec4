// `kfight --validate`: what the fighters need of the content beyond the tables' own checks. The three base
// fighter templates carry their fighter and its parts; every skill, bullet, effect and cinematic link that the
// heroes' records and the big-boss tables name leads to a template of the right kind; the sounds the fighters
// play by name are in their bank.
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/tables/ConfigBigBossAI.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigSoundCharacter.h"
#include "data/tables/GameLoadData.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "fight/ai/AIBossControl.h"
#include "fight/ai/AIControl.h"
#include "fight/character/NpcBossControl.h"
#include "fight/character/NpcControl.h"
#include "fight/character/PlayerControl.h"
#include "skills/BaseCutSceneBoss.h"
#include "skills/BaseEffect.h"
#include "skills/BaseSkill.h"

namespace {

// Errors show this display path, so that a message points at a content file and not at a resource
// key.
std::string File(const std::string& resourcePath) { return engine::Resources::DisplayPath(resourcePath); }

// The root component types of a template (its own parsed node).
std::vector<std::string> RootTypes(const engine::Template& t) {
    // Reads the names straight from the parsed JSON, without building the object. Components on
    // children are not included, malformed entries are skipped, and a root without a component
    // array gives an empty list.
    std::vector<std::string> out;
    const engine::Json& root = t.Root();
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) return out;
    for (const engine::Json& c : root["components"])
        if (c.is_object() && c.contains("type") && c["type"].is_string()) out.push_back(c["type"].get<std::string>());
    return out;
}

// A registered component name whose type is (or derives from) T.
template <class T> bool IsA(const std::string& typeName) {
    // Creates a throwaway instance through the registered factory and lets dynamic_cast decide, so
    // a component derived from T counts as a T. The probe is released on return. A name that is
    // not registered, or has no factory, counts as no match.
    const engine::ComponentType* type = engine::ComponentRegistry::Find(typeName);
    if (type == nullptr || !type->create) return false;
    std::shared_ptr<engine::Component> probe = type->create();
    return dynamic_cast<T*>(probe.get()) != nullptr;
}

// One matching component is enough, whatever else the root carries.
template <class T> bool RootHas(const engine::Template& t) {
    for (const std::string& name : RootTypes(t))
        if (IsA<T>(name)) return true;
    return false;
}

// Collects errors into the caller's list and remembers which links were already examined. The list
// is held by reference and must outlive this object. One instance has to serve the whole run,
// since a second one would start with no memory and repeat errors.
class Checks {
public:
    explicit Checks(std::vector<std::string>& errors) : mErrors(errors) {}

    void Error(const std::string& file, const std::string& path, const std::string& message) {
        mErrors.push_back(file + ": " + path + ": " + message);
    }

    // A link names a template whose root carries a T (`what` says which kind in the message).
    template <class T>
    void Link(const std::string& file, const std::string& path, const std::string& link, const char* what,
              const char* tag = nullptr) {
        if (link.empty()) return; // the tables' own check reports a pool without a template
        // The key joins the link and the wanted type. Ten moves sharing one effect load it once
        // and report it once, under the first place that named it, while a link used both as an
        // effect and as a skill is still checked for each.
        if (!mSeen.insert(link + "|" + typeid(T).name()).second) return;
        if (!engine::Resources::Exists(link)) {
            Error(file, path, "no template '" + link + "'");
            return;
        }
        std::string error;
        auto t = engine::Template::Load(link, &error);
        if (!t) {
            Error(file, path, "the template '" + link + "' cannot be read: " + error);
            return;
        }
        // From here on the link itself works, so errors name the template's file instead of the
        // table that points at it.
        if (!RootHas<T>(*t)) {
            std::string message = "the root needs a ";
            message += what;
            Error(File(link), "$.components", message);
        }
        // Asked only when the caller passes a tag. The contains test comes first, so a missing tag
        // is reported in the same way as a wrong one.
        if (tag && (!t->Root().contains("tag") || t->Root()["tag"] != tag)) {
            std::string message = "this skill is tagged \"";
            message += tag;
            message += '"';
            Error(File(link), "$.tag", message);
        }
    }

    // Follows the links of one move list. The real type of a move decides what it holds: a combat
    // move has one hit effect, a bullet move has a list of bullets, and listEffectAnim is read for
    // both. The paths spell out the position, as in
    // $.listConfigCombat[2].listBulletData[0].templateLink.
    void Moves(const std::string& file, const std::string& path, const std::vector<HitDataPtr>& moves) {
        for (size_t i = 0; i < moves.size(); ++i) {
            const HitDataPtr& move = moves[i];
            // An empty entry is skipped but still counted, so the indices in the messages stay
            // equal to positions in the list.
            if (!move) continue;
            const std::string p = path + "[" + std::to_string(i) + "]";
            if (const auto* combat = dynamic_cast<const ConfigHitDataCombat*>(move.get()))
                Link<BaseEffect>(file, p + ".hitEvent.effectHitData.intPoolData.templateLink",
                                 combat->hitEvent.effectHitData.intPoolData.templateLink, "BaseEffect");
            if (const auto* bullet = dynamic_cast<const ConfigHitDataBullet*>(move.get()))
                for (size_t k = 0; k < bullet->listBulletData.size(); ++k)
                    Link<BaseSkill>(file, p + ".listBulletData[" + std::to_string(k) + "].templateLink",
                                    bullet->listBulletData[k].templateLink, "BaseSkill");
            for (size_t k = 0; k < move->listEffectAnim.size(); ++k)
                Link<BaseEffect>(file, p + ".listEffectAnim[" + std::to_string(k) + "].intPoolData.templateLink",
                                 move->listEffectAnim[k].intPoolData.templateLink, "BaseEffect");
        }
    }

private:
    std::vector<std::string>& mErrors;
    // Keys of the form link|type, added before the check runs, so a failed link is not tried again
    // either.
    std::set<std::string> mSeen;
};

// Tests the three base templates from the loader's cache for the components and the tagged body
// child that a fighter needs. The faults of one template are all gathered in a single run, because
// no failed test ends the pass.
void CheckBaseTemplates(Checks& c) {
    struct Base {
        const char* key;
        const char* resource;
        const char* tag;
        bool npc;
        bool boss;
    };
    // The resource path serves only to name the file in messages; the template is found by its
    // key. The boss row sets npc as well as boss, so the tests below have to ask for boss first or
    // exclude it.
    const Base bases[] = {{"Player", "Characters/PLAYER", "PLAYER", false, false},
                          {"Npc", "Characters/NPC", "NPC", true, false},
                          {"NpcBigBoss", "Characters/NPC_Boss", "NPC", true, true}};
    for (const Base& b : bases) {
        const std::string file = File(b.resource);
        auto it = GameLoadData::allBaseCharacterPrefabs.find(b.key);
        if (it == GameLoadData::allBaseCharacterPrefabs.end() || !it->second) continue; // the loader reports it
        const engine::Template& t = *it->second;
        // With boss asked first, the third row needs an NpcBossControl although its npc flag is
        // also set. A row with neither flag is the player.
        const bool fighter = b.boss ? RootHas<NpcBossControl>(t) : b.npc ? RootHas<NpcControl>(t) : RootHas<PlayerControl>(t);
        if (!fighter)
            c.Error(file, "$.components",
                    b.boss ? "the root needs an NpcBossControl" : b.npc ? "the root needs an NpcControl" : "the root needs a PlayerControl");
        if (!RootHas<FighterPhysicController>(t)) c.Error(file, "$.components", "the root needs a FighterPhysicController");
        if (!RootHas<engine::Rigidbody2D>(t)) c.Error(file, "$.components", "the root needs a Rigidbody2D");
        // Each kind of computer fighter needs its own AI component, so the boss is left out here
        // and handled on the next line. The player is asked for neither.
        if (b.npc && !b.boss && !RootHas<AIControl>(t)) c.Error(file, "$.components", "a computer fighter needs its AIControl");
        if (b.boss && !RootHas<AIBossControl>(t)) c.Error(file, "$.components", "a big boss needs its AIBossControl");
        const engine::Json& root = t.Root();
        // Only direct children are searched, so a Body deeper in the tree does not count. Each
        // child with that name has its tag checked, and finding one is enough to set the flag.
        bool body = false;
        if (root.contains("children") && root["children"].is_array())
            for (size_t i = 0; i < root["children"].size(); ++i) {
                const engine::Json& child = root["children"][i];
                // is_object is tested first because value() works only on objects. A child without
                // a name yields an empty text and is passed over.
                if (!child.is_object() || child.value("name", "") != "Body") continue;
                body = true;
                if (child.value("tag", "") != b.tag)
                    c.Error(file, "$.children[" + std::to_string(i) + "].tag", std::string("the body is tagged \"") + b.tag + "\"");
            }
        if (!body) c.Error(file, "$.children", "the fighter needs a child \"Body\"");
    }
}

// Goes through the heroes' records first, then the big boss's moves, hit effect and cinematics.
// Tables that are not loaded are passed over.
void CheckLinks(Checks& c) {
    for (const auto& [key, info] : GameLoadData::allCharacterInfo) {
        if (!info) continue;
        const std::string file = File(ConfigDataManager::CharacterInfoPath(key));
        c.Link<BaseSkill>(file, "$.skillData.templateLink", info->skillData.templateLink, "BaseSkill", "SMALL_SKILL");
        // The tag is compared letter for letter, so this spelling has to stay equal to the one in
        // the skill templates.
        c.Link<BaseSkill>(file, "$.ultimateData.templateLink", info->ultimateData.templateLink, "BaseSkill",
                          "UNTIMATE_SKILL");
        c.Link<BaseEffect>(file, "$.blockEffect.intPoolData.templateLink", info->blockEffect.intPoolData.templateLink,
                           "BaseEffect");
        c.Moves(file, "$.listConfigCombat", info->listConfigCombat);
    }
    if (const auto& boss = ConfigDataManager::configBigBossInfo)
        c.Moves(File("DataTable/ConfigBigBossInfo"), "$.listConfigCombatType01", boss->listConfigCombatType01);
    // This link is written here and not read from a table, so it is checked even without the boss
    // table. The path text is a description, not a JSON path.
    c.Link<BaseEffect>(File("DataTable/ConfigBigBossInfo"), "$ (the big boss's own hit effect)",
                       "EffectHit/NormalHitBossEffect1", "BaseEffect");
    if (const auto& ai = ConfigDataManager::configBigBossAI) {
        const std::string file = File("DataTable/ConfigBigBossAI");
        // The table holds a bare name and the folder is added here. Emptiness must be tested
        // before that, because the joined text is never empty and would get past the empty test in
        // Link, so an unset cinematic would be reported as a missing template.
        if (!ai->nameLinkCutSceneBossIntro.empty())
            c.Link<BaseCutSceneBoss>(file, "$.nameLinkCutSceneBossIntro", "UltimateCutSceneData/" + ai->nameLinkCutSceneBossIntro,
                                     "BaseCutSceneBoss");
        if (!ai->nameLinkCutSceneBossDead.empty())
            c.Link<BaseCutSceneBoss>(file, "$.nameLinkCutSceneBossDead", "UltimateCutSceneData/" + ai->nameLinkCutSceneBossDead,
                                     "BaseCutSceneBoss");
    }
}

void CheckSounds(Checks& c) {
    // Without the table there is nothing to search, so the check ends with no message of its own.
    const auto& table = ConfigDataManager::configSoundCharacter;
    if (!table) return;
    // The fighters play these by name: walking, running, guarding and the knock-out.
    for (const char* name : {"walk", "run", "block", "dead"})
        if (!table->GetConfigSoundData(name))
            c.Error(File("DataTable/ConfigSoundCharacter"), "$.listData", std::string("the fighters need the sound \"") + name + "\"");
}

} // namespace

KF_REGISTER_VALIDATOR("fighters", [](std::vector<std::string>& errors) {
    // The tables' validator has loaded the tables and the per-character caches.
    if (!ConfigDataManager::AllTablesLoaded()) ConfigDataManager::LoadAll();
    // All three passes share this object, and with it the memory of links already checked.
    Checks c(errors);
    CheckBaseTemplates(c);
    CheckLinks(c);
    CheckSounds(c);
})
