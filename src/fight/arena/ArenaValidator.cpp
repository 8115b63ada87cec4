// `--validate` checks of the map scenes: the build list (the boot scene at 0, every map of the map table at
// the build index of its id), and in each map the battle manager and its map, the arena's sign rules, the
// spawn points inside the arena with the player's on the left, the boss anchor on the boss map, and the
// camera tuning (sizes and fields of view above 0).
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "data/tables/ConfigDataManager.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"

namespace {

using engine::Json;

// The big-boss map's id (its battle manager needs a boss anchor).
constexpr int kBossMapId = 4;

// The pointers lead into the scene's Json, so a result is good only while that document lives. A
// null component means nothing was found.
struct Found {
    const Json* component = nullptr;
    std::string path; // JSON path of the component
    const Json* root = nullptr;
    std::string rootPath;
};

// The first component of a type in a node tree, with its JSON path and its root node.
void FindComponent(const Json& node, const std::string& path, const std::string& type, const Json& root,
                   const std::string& rootPath, Found& out) {
    // The search goes depth first, a node's own components before its children. Once a result is
    // set, the calls still left in the loops return here, so the first match stands.
    if (out.component != nullptr || !node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            if (c.is_object() && c.value("type", "") == type) {
                out = {&c, path + ".components[" + std::to_string(i) + "]", &root, rootPath};
                return;
            }
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i)
            FindComponent((*it)[i], path + ".children[" + std::to_string(i) + "]", type, root, rootPath, out);
}

// Each root is passed both as the node to search and as the root to remember, because reference
// paths are later resolved from the root that holds the component.
Found FindInScene(const Json& scene, const std::string& type) {
    Found out;
    const Json* roots = scene.contains("roots") ? &scene["roots"] : nullptr;
    if (roots == nullptr || !roots->is_array()) return out;
    for (size_t i = 0; i < roots->size() && out.component == nullptr; ++i) {
        const std::string path = "$.roots[" + std::to_string(i) + "]";
        FindComponent((*roots)[i], path, type, (*roots)[i], path, out);
    }
    return out;
}

// Whatever is missing or malformed counts as 0: a position of two numbers gives the zero vector,
// and one that is not a number leaves just its own axis at 0.
glm::vec3 LocalPosition(const Json& node) {
    glm::vec3 p(0.0f);
    if (auto t = node.find("transform"); t != node.end() && t->is_object())
        if (auto pos = t->find("position"); pos != t->end() && pos->is_array() && pos->size() == 3)
            for (int k = 0; k < 3; ++k)
                if ((*pos)[static_cast<size_t>(k)].is_number()) p[k] = (*pos)[static_cast<size_t>(k)].get<float>();
    return p;
}

// The position of the node a reference path names below the root (rotations and scales of the maps' rig
// nodes are not used), or nothing when the path does not resolve.
std::optional<glm::vec3> ReferencedPosition(const Json& root, const Json& reference) {
    if (!reference.is_string()) return std::nullopt;
    std::string path = reference.get<std::string>();
    // Only the part before a colon names nodes, so "Rig/Spawn:X" is looked up as "Rig/Spawn".
    if (auto colon = path.find(':'); colon != std::string::npos) path = path.substr(0, colon);
    // The path starts below the root, so the root's own offset is added first. With the root at
    // (0, 1, 0), A at (2, 0, 0) and B at (1, 0, 0), "A/B" gives (3, 1, 0). An empty path gives the
    // root's position.
    glm::vec3 p = LocalPosition(root);
    const Json* node = &root;
    size_t start = 0;
    while (start <= path.size() && !path.empty()) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Json* next = nullptr;
        if (auto children = node->find("children"); children != node->end() && children->is_array())
            for (const Json& child : *children)
                if (child.is_object() && child.value("name", "") == name) {
                    // Among children of the same name the first is taken, with no return to try
                    // the others if the rest of the path fails below it.
                    next = &child;
                    break;
                }
        if (next == nullptr) return std::nullopt;
        node = next;
        p += LocalPosition(*node);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return p;
}

// A value of another type is treated like a missing one and gives the fallback.
float Number(const Json& c, const char* key, float fallback) {
    auto it = c.find(key);
    return it != c.end() && it->is_number() ? it->get<float>() : fallback;
}

// Adds one message per broken rule and goes on, so a single run can report several. An unreadable
// scene or a missing BattleManager, MapInfo or BattleCamera ends the map's check at once.
void CheckMap(int id, const std::string& scenePath, std::vector<std::string>& errors) {
    const std::string file = engine::Resources::DisplayPath(scenePath);
    std::string error;
    const std::optional<Json> scene = engine::Resources::LoadJson(scenePath, &error);
    if (!scene) {
        errors.push_back(file + ": $: the scene of map " + std::to_string(id) + " cannot be read: " + error);
        return;
    }
    const Found battle = FindInScene(*scene, "BattleManager");
    if (battle.component == nullptr) {
        errors.push_back(file + ": $.roots: map " + std::to_string(id) + " has no BattleManager");
        return;
    }
    // Only the presence of the key is checked; the path it holds is not resolved.
    if (id == kBossMapId && !battle.component->contains("bossPosition"))
        errors.push_back(file + ": " + battle.path + ".bossPosition: the boss map needs a boss anchor");
    const Found map = FindInScene(*scene, "MapInfo");
    if (map.component == nullptr) {
        errors.push_back(file + ": $.roots: map " + std::to_string(id) + " has no MapInfo");
        return;
    }
    if (!battle.component->contains("currentMap"))
        errors.push_back(file + ": " + battle.path + ".currentMap: the battle manager does not name its map");
    // Missing values take MapInfo's defaults.
    const Json& m = *map.component;
    const float left = Number(m, "left", -10.0f);
    const float right = Number(m, "right", 10.0f);
    const float sky = Number(m, "sky", 10.0f);
    const float ground = Number(m, "ground", 0.0f);
    // Together the four sign rules keep the origin inside the arena: left is below 0 and right
    // above it, ground is at or below 0 and sky above it.
    if (!(left < 0.0f)) errors.push_back(file + ": " + map.path + ".left: must be below 0, is " + std::to_string(left));
    if (!(right > 0.0f)) errors.push_back(file + ": " + map.path + ".right: must be above 0, is " + std::to_string(right));
    if (!(ground <= 0.0f))
        errors.push_back(file + ": " + map.path + ".ground: must be 0 or below, is " + std::to_string(ground));
    if (!(sky > 0.0f)) errors.push_back(file + ": " + map.path + ".sky: must be above 0, is " + std::to_string(sky));
    // An entry stays empty when its reference is missing or does not resolve, and the
    // left-to-right check below then does not run.
    std::optional<glm::vec3> spawns[2];
    const char* keys[2] = {"p1SpawmPoint", "p2SpawmPoint"};
    for (int i = 0; i < 2; ++i) {
        auto ref = m.find(keys[i]);
        if (ref == m.end() || ref->is_null()) {
            errors.push_back(file + ": " + map.path + "." + keys[i] + ": the map has no spawn point");
            continue;
        }
        spawns[i] = ReferencedPosition(*map.root, *ref);
        if (!spawns[i]) {
            errors.push_back(file + ": " + map.path + "." + keys[i] + ": names no node of the scene");
            continue;
        }
        const glm::vec3 p = *spawns[i];
        // The ground is the one edge a spawn may touch. With the default bounds y = 0 passes,
        // while x = -10, x = 10 and y = 10 are reported.
        if (p.x <= left || p.x >= right || p.y < ground || p.y >= sky)
            errors.push_back(file + ": " + map.path + "." + keys[i] + ": the spawn point lies outside the arena");
    }
    // Equal x values are reported too, since the first spawn has to be strictly to the left.
    if (spawns[0] && spawns[1] && !(spawns[0]->x < spawns[1]->x))
        errors.push_back(file + ": " + map.path + ".p1SpawmPoint: the player's spawn must be left of the opponent's");

    const Found camera = FindInScene(*scene, "BattleCamera");
    if (camera.component == nullptr) {
        errors.push_back(file + ": $.roots: map " + std::to_string(id) + " has no BattleCamera");
        return;
    }
    // The tuning blocks and their keys are optional: a missing MinCamSize is accepted, and one
    // that is present has to be a number above 0.
    if (auto o = camera.component->find("cameraOgraphicInfo"); o != camera.component->end() && o->is_object()) {
        for (const char* key : {"MinCamSize", "MaxCamSize"})
            if (auto v = o->find(key); v != o->end() && (!v->is_number() || v->get<float>() <= 0.0f))
                errors.push_back(file + ": " + camera.path + ".cameraOgraphicInfo." + key + ": must be above 0");
    }
    if (auto p = camera.component->find("cameraPerspectiveInfo"); p != camera.component->end() && p->is_object()) {
        if (auto fov = p->find("minMaxFieldOfView"); fov != p->end()) {
            // The order matters: array and size are tested before the elements are reached, and
            // the types before they are read as floats. [60, 60] passes, while [60, 40] and [0,
            // 60] do not.
            const bool ok = fov->is_array() && fov->size() == 2 && (*fov)[0].is_number() && (*fov)[1].is_number() &&
                            (*fov)[0].get<float>() > 0.0f && (*fov)[1].get<float>() >= (*fov)[0].get<float>();
            if (!ok)
                errors.push_back(file + ": " + camera.path +
                                 ".cameraPerspectiveInfo.minMaxFieldOfView: needs a lower field of view above 0 and an upper one not below it");
        }
    }
    // A scene without this component raises no error, and a missing number takes a fallback that
    // passes its test.
    const Found lens = FindInScene(*scene, "Camera");
    if (lens.component != nullptr) {
        if (Number(*lens.component, "orthographicSize", 5.0f) <= 0.0f)
            errors.push_back(file + ": " + lens.path + ".orthographicSize: must be above 0");
        if (Number(*lens.component, "fieldOfView", 60.0f) <= 0.0f)
            errors.push_back(file + ": " + lens.path + ".fieldOfView: must be above 0");
    }
}

} // namespace

// Works from the outside in: the build list, its boot entry, the map table, then each map's scene.
// An unreadable list or a missing table ends the run, as the later steps read from it; a wrong
// boot entry is reported and the maps are still checked.
KF_REGISTER_VALIDATOR("maps", [](std::vector<std::string>& errors) {
    const std::string listFile = "assets/Scenes/BuildList.json";
    std::string error;
    const std::optional<Json> list = engine::Resources::LoadJson("Scenes/BuildList", &error);
    if (!list || !list->contains("scenes") || !(*list)["scenes"].is_array()) {
        // The loader's reason is added only if there is one; a file that loads but has no scenes
        // array leaves it out.
        errors.push_back(listFile + ": $.scenes: the build list cannot be read" + (error.empty() ? "" : ": " + error));
        return;
    }
    const Json& scenes = (*list)["scenes"];
    // The empty test comes first, so that element 0 is not read from an empty list.
    if (scenes.empty() || !scenes[0].is_string() || scenes[0].get<std::string>() != "Scenes/Boot")
        errors.push_back(listFile + ": $.scenes[0]: build index 0 must be the boot scene \"Scenes/Boot\"");
    // The tables may not be loaded yet when the check runs, so they are loaded here if needed.
    if (!ConfigDataManager::AllTablesLoaded()) ConfigDataManager::LoadAll();
    const auto& maps = ConfigDataManager::configMap;
    if (!maps) {
        errors.push_back("assets/DataTable/ConfigMap.json: $: the map table is not loaded");
        return;
    }
    for (const ConfigMapItem& map : maps->records) {
        const std::string at = listFile + ": $.scenes[" + std::to_string(map.id) + "]";
        // A map's id is its position in the list, and 0 belongs to the boot scene. With five
        // scenes the ids 1 to 4 can pass, and 5 is past the end. The lower bound is tested first,
        // so a negative id never reaches the cast to size_t.
        if (map.id < 1 || static_cast<size_t>(map.id) >= scenes.size() || !scenes[static_cast<size_t>(map.id)].is_string()) {
            errors.push_back(at + ": map " + std::to_string(map.id) + " (\"" + map.nameMap + "\") has no scene at its build index");
            continue;
        }
        CheckMap(map.id, scenes[static_cast<size_t>(map.id)].get<std::string>(), errors);
    }
})
