/*
 * Reads the pack list from a JSON asset and installs it as the shared ShopPackCatalogue. Read
 * gathers problems as text and skips bad rows, and LoadIntoCatalogue logs them and passes on what
 * is left.
 */
#include "economy/shop/ShopPackList.h"

#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"

std::vector<ShopPackInfo> ShopPackList::Read(std::vector<std::string>& errors) {
    std::vector<ShopPackInfo> packs;
    const auto json = engine::Resources::LoadJson(ResourcePath, errors);
    if (!json) return packs;
    const std::string file = engine::Resources::DisplayPath(ResourcePath);
    if (!json->is_object() || !json->contains("packs") || !(*json)["packs"].is_array()) {
        errors.push_back(file + ": $.packs: a list of packs is needed");
        return packs;
    }
    const engine::Json& list = (*json)["packs"];
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "$.packs[" + std::to_string(i) + "]";
        ShopPackInfo pack;
        std::string error;
        if (!engine::FromJson(list[i], pack, &error)) {
            errors.push_back(file + ": " + path + (error.empty() ? ": not a pack" : ": " + error));
            continue;
        }
        // The name is recorded only once the row has parsed, so a broken row does not take it. Of
        // two rows named "a", the first is kept and the second reported.
        if (pack.packageName.empty() || !names.insert(pack.packageName).second) {
            errors.push_back(file + ": " + path + ".packageName: a name of its own is needed");
            continue;
        }
        packs.push_back(std::move(pack));
    }
    return packs;
}

size_t ShopPackList::LoadIntoCatalogue() {
    std::vector<std::string> errors;
    std::vector<ShopPackInfo> packs = Read(errors);
    for (const std::string& e : errors) engine::Log::Error("shop packs: ", e);
    // A catalogue is installed even when the file gave no packs; it is then given an empty list.
    auto catalogue = std::make_shared<ShopPackCatalogue>();
    catalogue->SetPacks(std::move(packs));
    // Counted before the move below empties the pointer.
    const size_t count = catalogue->Packs().size();
    ShopPackCatalogue::SetInstance(std::move(catalogue));
    return count;
}
