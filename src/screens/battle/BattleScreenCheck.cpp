/*
 * Walks a battle screen template's JSON and reports touch buttons that are not in the order of
 * ButtonOrder. The registered validator loads the template and passes its root to CheckTemplate,
 * which resolves each listed path to a node with FindNode and reads that node's button name with
 * ButtonNameAt. Problems are appended to the shared error list, and checking goes on after each
 * one.
 */
#include "screens/battle/BattleScreenCheck.h"

#include "data/record/GlobalInfo.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

namespace {

// The object a template path ("TouchRig/ButtonKI") names, or null.
const engine::Json* FindNode(const engine::Json& root, const std::string& path) {
    // The root's own name is not part of the path: "TouchRig/ButtonKI" first looks for TouchRig
    // among the root's children, then for ButtonKI among that node's children.
    const engine::Json* node = &root;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const engine::Json* next = nullptr;
        if (auto c = node->find("children"); c != node->end() && c->is_array())
            for (const auto& child : *c)
                if (child.is_object() && child.value("name", std::string()) == name) {
                    // The first sibling with the name wins; a later one with the same name is not
                    // tried, even if the rest of the path would match there.
                    next = &child;
                    break;
                }
        if (next == nullptr) return nullptr;
        node = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

std::string ButtonNameAt(const engine::Json& node) {
    // The first TouchButton component decides. An empty result means no such component or no
    // button name on it, and the caller treats both alike.
    if (auto list = node.find("components"); list != node.end() && list->is_array())
        for (const auto& c : *list)
            if (c.is_object() && c.value("type", std::string()) == "TouchButton") return c.value("buttonName", std::string());
    return {};
}

} // namespace

void BattleScreenCheck::CheckTemplate(const engine::Json& root, const std::string& file, std::vector<std::string>& errors) {
    auto list = root.find("components");
    if (list == root.end() || !list->is_array()) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const engine::Json& c = (*list)[i];
        if (!c.is_object() || c.value("type", std::string()) != "BattleMenu") continue;
        const std::string at = "$.components[" + std::to_string(i) + "].touchButtonRigs";
        auto buttons = c.find("touchButtonRigs");
        const size_t count = buttons != c.end() && buttons->is_array() ? buttons->size() : 0;
        // A short list gets one error and is skipped, which keeps the index below in range.
        // Entries past the sixth are not checked.
        if (count < ButtonOrder.size()) {
            errors.push_back(file + ": " + at + ": " + std::to_string(count) +
                             " touch buttons; the battle screen needs at least six (KI, ATK, BLOCK, CHARGE, ULTIMATE, "
                             "ULTIMATE_ADS): the battle tutorial presses entries 1, 4, 5 and 2");
            continue;
        }
        for (size_t b = 0; b < ButtonOrder.size(); ++b) {
            const engine::Json& entry = (*buttons)[b];
            // An entry that is not a string, or whose path leads nowhere, ends as an empty name.
            // No name in ButtonOrder is empty, so it is reported as "not a touch button".
            const engine::Json* node = entry.is_string() ? FindNode(root, entry.get<std::string>()) : nullptr;
            const std::string name = node ? ButtonNameAt(*node) : std::string();
            if (name != ButtonOrder[b])
                errors.push_back(file + ": " + at + "[" + std::to_string(b) + "]: " +
                                 (name.empty() ? std::string("not a touch button") : "the button '" + name + "'") +
                                 " where the fight expects '" + ButtonOrder[b] + "'");
        }
    }
}

KF_REGISTER_VALIDATOR("battle screen", [](std::vector<std::string>& errors) {
    const std::string path = GlobalInfo::UIDefaultPath + GlobalInfo::UIBattleMenu;
    if (!engine::Resources::Exists(path)) return; // the screen check names a missing template
    if (auto json = engine::Resources::LoadJson(path)) BattleScreenCheck::CheckTemplate(*json, engine::Resources::DisplayPath(path), errors);
})
