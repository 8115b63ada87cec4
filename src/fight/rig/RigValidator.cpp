/*
 * Checks the rig's content against the data tables and adds one message per fault to the caller's
 * list. Validate loads the five tables it compares with, then runs three passes: the rig of each
 * hero model, the material names used by tables and resources, and the menu and win-screen pose of
 * each part. The first pass also gathers the names of nodes that sit under a weapon arm, and the
 * last pass needs that set to choose the pose the view would choose, so the model pass must run
 * before the pose pass.
 */
#include "fight/rig/RigValidator.h"

#include <map>
#include <set>

#include "data/tables/CharacterInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigFighter.h"
#include "data/tables/ConfigMap.h"
#include "data/tables/ConfigPosAndSizePartUI.h"
#include "data/tables/TableAssets.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "fight/rig/ShowPartItem.h"

namespace {

const char* const kModelFolder = "Prefabs/Characters/Ver_Color/";

// Holds the caller's list by reference, so the call operator can be const and still append to it.
struct Report {
    std::vector<std::string>& errors;
    void operator()(const std::string& file, const std::string& path, const std::string& what) const {
        errors.push_back(file + ": " + path + ": " + what);
    }
};

std::string Idx(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }

// The rig component of a model node and its JSON path; null when the node has none.
const engine::Json* RigOf(const engine::Json& node, std::string& path) {
    // Stops at the first SkinMapping and leaves the path untouched when it returns null, so a
    // caller may use the path only after testing the result.
    if (!node.is_object() || !node.contains("components") || !node["components"].is_array()) return nullptr;
    const auto& comps = node["components"];
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].is_object() && comps[i].value("type", "") == "SkinMapping") {
            path = Idx("$.components", i);
            return &comps[i];
        }
    return nullptr;
}

// Every renderer material a node tree names, with its JSON path.
void CollectMaterials(const engine::Json& node, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        // The type and the material must be strings in the same object. The type test keeps a
        // "material" key in some other kind of component from being taken for a renderer's.
        if (node.contains("type") && node["type"].is_string() && node.contains("material") && node["material"].is_string()) {
            const std::string type = node["type"].get<std::string>();
            if (type == "ShapeRenderer" || type == "SkinnedMeshRenderer")
                out.emplace_back(node["material"].get<std::string>(), path + ".material");
        }
        // Goes down into each value whatever its key, so renderers in nested children are found as
        // well. The path grows with the descent, as in "$.children[0].components[2].material".
        for (const auto& [key, value] : node.items()) CollectMaterials(value, path + "." + key, out);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) CollectMaterials(node[i], Idx(path, i), out);
    }
}

// Names of the nodes whose parent is named "Weapon_Arm" in a node tree.
void CollectUnderWeaponArm(const engine::Json& node, bool underArm, std::set<std::string>& out) {
    // The flag describes this node's direct parent only. It is worked out afresh for each level,
    // so with Weapon_Arm > A > B the set receives A but not B.
    if (!node.is_object()) return;
    const std::string name = node.value("name", "");
    if (underArm) out.insert(name);
    if (!node.contains("children") || !node["children"].is_array()) return;
    for (const auto& child : node["children"]) CollectUnderWeaponArm(child, name == "Weapon_Arm", out);
}

} // namespace

bool RigValidator::Validate(std::vector<std::string>& errors) {
    // The list may already hold faults from elsewhere. Comparing with this size at the end makes
    // the result speak for this run alone.
    const size_t before = errors.size();
    Report error{errors};
    std::string why;
    auto characters = TableAssets::Load<ConfigCharacters>("DataTable/ConfigCharacters", &why);
    auto fighters = TableAssets::Load<ConfigFighter>("DataTable/ConfigFighter", &why);
    auto poses = TableAssets::Load<ConfigPosAndSizePartUI>("DataTable/ConfigPosAndSizePartUI", &why);
    auto bosses = TableAssets::Load<ConfigBigBossInfo>("DataTable/ConfigBigBossInfo", &why);
    auto maps = TableAssets::Load<ConfigMap>("DataTable/ConfigMap", &why);
    // A table that does not load is the tables validator's to report.
    if (!characters || !fighters || !poses || !bosses || !maps) return errors.size() == before;

    // A library of its own is filled here, so the check does not depend on what the shared
    // instance has loaded.
    engine::MaterialLibrary library;
    if (auto json = engine::Resources::LoadJson(engine::MaterialLibrary::kResourcePath))
        (void)library.LoadJson(*json, engine::Resources::DisplayPath(engine::MaterialLibrary::kResourcePath));
    const auto needMaterial = [&](const std::string& name, const std::string& file, const std::string& path) {
        // An empty name means that no material is set, which is not a fault.
        if (!name.empty() && !library.Contains(name)) error(file, path, "material \"" + name + "\" is not in the material library");
    };

    // The hero models: the rig of every model a hero fights with.
    std::set<std::string> links;
    // Several heroes may name the same model. The set keeps each link once, so a shared model is
    // checked, and its faults reported, a single time.
    for (const auto& f : fighters->records) {
        const std::string info = "CharacterInfo/" + f.CharacterKey();
        if (auto i = TableAssets::Load<CharacterInfo>(info)) links.insert(i->linkCharacterPrefab);
    }
    std::set<std::string> underWeaponArm;
    for (const std::string& link : links) {
        const std::string res = kModelFolder + link;
        const std::string file = engine::Resources::DisplayPath(res);
        auto model = engine::Resources::LoadJson(res);
        if (!model) continue; // the tables validator reports a missing model
        CollectUnderWeaponArm(*model, false, underWeaponArm);
        std::string rigPath;
        const engine::Json* rig = RigOf(*model, rigPath);
        if (!rig) {
            error(file, "$.components", "a hero model needs a SkinMapping");
            continue;
        }
        // Stands in for a missing "characters" list, which is then reported as having 0 heroes. It
        // is a named object so that the reference below binds to something that stays alive.
        const engine::Json empty = engine::Json::array();
        const engine::Json& list = rig->contains("characters") ? (*rig)["characters"] : empty;
        if (list.size() != characters->characters.size())
            error(file, rigPath + ".characters",
                  "has " + std::to_string(list.size()) + " heroes, the heroes table " + std::to_string(characters->characters.size()));
        // Runs to the shorter of the two lists, as the difference in length is reported above.
        // With 5 entries against 6 heroes, entries 0 to 4 are still compared by name.
        for (size_t i = 0; i < list.size() && i < characters->characters.size(); ++i) {
            const std::string& hero = characters->characters[i].characterName;
            // An entry that is not an object counts as having an empty name and so gets a message
            // instead of an exception.
            const std::string name = list[i].is_object() ? list[i].value("name", "") : "";
            if (name != hero)
                error(file, Idx(rigPath + ".characters", i) + ".name",
                      "entry " + std::to_string(i) + " must be hero " + std::to_string(i) + " \"" + hero + "\", not \"" + name + "\"");
            if (!list[i].is_object() || !list[i].contains("parts") || !list[i]["parts"].is_array() || list[i]["parts"].size() != 6)
                error(file, Idx(rigPath + ".characters", i) + ".parts", "needs six entries, one per part type");
        }
    }

    // Materials: the tables' and every model's.
    const std::string charactersFile = engine::Resources::DisplayPath("DataTable/ConfigCharacters");
    for (size_t i = 0; i < characters->characters.size(); ++i)
        needMaterial(characters->characters[i].matSkinEffect.name, charactersFile, Idx("$.characters", i) + ".matSkinEffect");
    const std::string bossFile = engine::Resources::DisplayPath("DataTable/ConfigBigBossInfo");
    for (size_t i = 0; i < bosses->records.size(); ++i)
        needMaterial(bosses->records[i].matSkin.name, bossFile, Idx("$.records", i) + ".matSkin");
    const std::string mapFile = engine::Resources::DisplayPath("DataTable/ConfigMap");
    // The day and the night set have the same nine slots. The pair carries the field name along so
    // that the message points at the right one.
    for (const auto& [set, field] : {std::pair{&maps->allMatLight, "allMatLight"}, std::pair{&maps->allMatNight, "allMatNight"}}) {
        const CollectMaterialMap& m = *set;
        const std::pair<const MaterialRef*, const char*> slots[] = {
            {&m.ground, "ground"}, {&m.first, "first"}, {&m.firstGlass, "firstGlass"}, {&m.second, "second"},
            {&m.secondGlass, "secondGlass"}, {&m.third, "third"}, {&m.thirdGlass, "thirdGlass"}, {&m.fourth, "fourth"},
            {&m.fourthGlass, "fourthGlass"}};
        for (const auto& [ref, slot] : slots) needMaterial(ref->name, mapFile, std::string("$.") + field + "." + slot);
    }
    for (const std::string& res : engine::Resources::ListAll()) {
        // rfind with position 0 tests for a prefix without searching the rest of the string.
        // Resources outside these three folders are passed over before they are loaded.
        if (res.rfind("Prefabs/", 0) != 0 && res.rfind("UI/", 0) != 0 && res.rfind("Scenes/", 0) != 0) continue;
        auto json = engine::Resources::LoadJson(res);
        if (!json) continue;
        std::vector<std::pair<std::string, std::string>> used;
        CollectMaterials(*json, "$", used);
        for (const auto& [name, path] : used) needMaterial(name, engine::Resources::DisplayPath(res), path);
    }

    // Poses: every part in the menu cells and on the win screen.
    const std::string poseFile = engine::Resources::DisplayPath("DataTable/ConfigPosAndSizePartUI");
    // Each part is tried in both views. What counts as armed must agree with ShowPartItem::Show,
    // or this would test a pose other than the one shown.
    for (const ConfigPart& part : characters->parts) {
        // A weapon hero's parts all sit under its "Weapon_Arm"; the view tests the first part's parent.
        const ConfigCharacter* hero = characters->GetCharacterById(part.characterId);
        bool armed = false;
        if (hero)
            for (const ConfigPart& p : characters->parts)
                if (p.characterId == hero->characterId) {
                    // The hero's first part in table order decides for all its parts, hence the
                    // break whether or not it is armed. The set mixes the names from all hero
                    // models.
                    armed = underWeaponArm.count(p.mappingName) != 0;
                    break;
                }
        for (bool win : {false, true})
            if (!ShowPartItem::FindPose(*poses, part, armed, win))
                error(poseFile, "$.records",
                      "no " + std::string(win ? "win-screen" : "menu") + " pose for part " + std::to_string(part.partId) +
                          " (\"" + part.mappingName + "\")");
    }
    return errors.size() == before;
}

// The lambda drops the returned bool, because the faults reach the runner through the list.
KF_REGISTER_VALIDATOR("rig", [](std::vector<std::string>& errors) { RigValidator::Validate(errors); })
