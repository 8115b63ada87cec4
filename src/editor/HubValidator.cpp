/*
 * Checks the hub's JSON templates before play and appends a message for each fault to a shared
 * list. Validate loads the hub, its strip cell and the hero model in turn, and a template that
 * does not load skips only the checks that need it. FindComponent locates a component anywhere in
 * a node tree and gives the JSON path that the messages quote. The check is registered under
 * "hub", where the returned flag is dropped and only the list counts.
 */
#include "editor/HubValidator.h"

#include <algorithm>
#include <array>
#include <functional>

#include "data/tables/ConfigDataManager.h"
#include "editor/EditHeroMenu.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

namespace {

// The order labels the entries of arrayPartInfo by index in the messages, and the array's size is
// the required entry count.
constexpr std::array<const char*, 6> kTypeNames = {"Body", "Head", "R_Hand", "L_Hand", "R_Foot", "L_Foot"};
// These match the names RotateModel compares a tapped object with, so L_Foot is absent here as
// well. A name changed on one side must change on the other.
constexpr std::array<const char*, 5> kPickNames = {"Body", "Head", "R_Hand", "L_Hand", "R_Foot"};
const std::string HeroModel = "Char_Empty";

// The first component of a type in a node tree, with its JSON path.
const engine::Json* FindComponent(const engine::Json& node, const std::string& type, const std::string& path,
                                  std::string& foundPath) {
    // Depth first: a node's own components are tried before its children, and the first match
    // wins. foundPath is written only on a match, for example "$.children[2].components[0]", so it
    // keeps its old value when the result is null.
    if (auto list = node.find("components"); list != node.end() && list->is_array())
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].is_object() && (*list)[i].value("type", "") == type) {
                foundPath = path + ".components[" + std::to_string(i) + "]";
                return &(*list)[i];
            }
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (size_t i = 0; i < children->size(); ++i)
            if ((*children)[i].is_object())
                if (const engine::Json* c = FindComponent((*children)[i], type, path + ".children[" + std::to_string(i) + "]", foundPath))
                    return c;
    return nullptr;
}

} // namespace

void HubValidator::ValidateShowcase(const engine::Json& hub, const std::string& file, std::vector<std::string>& errors) {
    std::string path;
    const engine::Json* show = FindComponent(hub, "AnimPartInfo", "$", path);
    if (!show) {
        errors.push_back(file + ": $: the hub has no part showcase (AnimPartInfo)");
        return;
    }
    const auto list = show->find("arrayPartInfo");
    // A list of the wrong length is reported but its entries are still checked; only a missing
    // list or a non-array stops here.
    if (list == show->end() || !list->is_array() || list->size() != kTypeNames.size()) {
        errors.push_back(file + ": " + path + ".arrayPartInfo: needs one showcase set-up per part type (6)");
        if (list == show->end() || !list->is_array()) return;
    }
    // Bounded by both sizes: with four entries, those four are checked after the length error, and
    // with eight, the last two are ignored because they have no type name.
    for (size_t i = 0; i < list->size() && i < kTypeNames.size(); ++i) {
        const engine::Json& setup = (*list)[i];
        const std::string at = path + ".arrayPartInfo[" + std::to_string(i) + "]";
        // The object test guards find; the condition below repeats it first, so events is not
        // examined for a setup that is not an object.
        const auto events = setup.is_object() ? setup.find("arrayEventAnimPartConfig") : setup.end();
        if (!setup.is_object() || events == setup.end() || !events->is_array() || events->empty())
            errors.push_back(file + ": " + at + ".arrayEventAnimPartConfig: the " + kTypeNames[i] +
                             " showcase has no events");
    }
}

void HubValidator::ValidatePickBoxes(const engine::Json& model, const std::string& file, std::vector<std::string>& errors) {
    std::string path;
    const engine::Json* rig = FindComponent(model, "SkinMapping", "$", path);
    if (!rig) return; // the rig's own check reports a model without a rig
    std::vector<std::string> names;
    if (auto list = rig->find("listPartCollider"); list != rig->end() && list->is_array())
        for (const auto& p : *list)
            if (p.is_string()) {
                const std::string s = p.get<std::string>();
                // Keeps the last path segment: "Rig/Body" gives "Body". Without a slash,
                // find_last_of returns npos, and npos + 1 wraps to 0, so the whole string is kept.
                names.push_back(s.substr(s.find_last_of('/') + 1));
            }
    for (const char* wanted : kPickNames)
        if (std::find(names.begin(), names.end(), wanted) == names.end())
            errors.push_back(file + ": " + path + ".listPartCollider: no pick box named \"" + wanted +
                             "\" (a tap on that part of the hub model would list nothing)");
}

bool HubValidator::Validate(std::vector<std::string>& errors) {
    // The list may already hold messages from elsewhere, so success is judged by whether it grew
    // during this call.
    const size_t before = errors.size();
    const std::string hubPath = "UI/" + EditHeroMenu::Identifier;
    if (auto hub = engine::Resources::LoadJson(hubPath, errors)) {
        const std::string file = engine::Resources::DisplayPath(hubPath);
        std::string path;
        const engine::Json* menu = FindComponent(*hub, "EditHeroMenu", "$", path);
        // Each pointer stays null when the step before it is missing or is not an object, so one
        // test below covers an absent menu, block or value.
        const engine::Json* anim = menu && menu->contains("eventAnimMenu") ? &(*menu)["eventAnimMenu"] : nullptr;
        const engine::Json* custom = anim && anim->is_object() && anim->contains("durationCustom") ? &(*anim)["durationCustom"] : nullptr;
        // A duration equal to the skip window fails too: it must be strictly longer.
        if (!custom || !custom->is_number() || custom->get<double>() <= EditHeroMenu::SkipVSWindow)
            errors.push_back(file + ": " + path + ".eventAnimMenu.durationCustom: the VS screen must last longer than its " +
                             engine::FormatFloat(EditHeroMenu::SkipVSWindow) + " s skip window");
        // The menu's own partCellPrefab string overrides the default template, so the cell checked
        // is the one the hub names.
        std::string cell = EditHeroMenu::PartCellTemplate;
        if (menu && menu->contains("partCellPrefab") && (*menu)["partCellPrefab"].is_string()) cell = (*menu)["partCellPrefab"];
        std::string cellPath;
        if (auto cellJson = engine::Resources::LoadJson(cell, errors); cellJson && !FindComponent(*cellJson, "EditHeroPartCellView", "$", cellPath))
            errors.push_back(engine::Resources::DisplayPath(cell) + ": $.components: the part strip's cell needs an EditHeroPartCellView");
        ValidateShowcase(*hub, file, errors);
    }
    const std::string modelPath = ConfigDataManager::CharacterPrefabPath(HeroModel);
    if (auto model = engine::Resources::LoadJson(modelPath, errors))
        ValidatePickBoxes(*model, engine::Resources::DisplayPath(modelPath), errors);
    return errors.size() == before;
}

KF_REGISTER_VALIDATOR("hub", [](std::vector<std::string>& errors) { HubValidator::Validate(errors); })
