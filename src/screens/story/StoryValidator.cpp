// `kfight --validate`: what the story and result screens need of the content. Every big boss has a node on
// the level map, a title and a name in the default language; the offer table has a row for the win screen;
// a new player has at least three parts the lose offer can show.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigOffer.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/localization/Localization.h"
#include "screens/story/LevelMapPopup.h"

namespace {

using engine::Json;
constexpr size_t kLoseOfferItems = 3;

// The path of the first component of a type in a template's node tree, or empty.
std::string FindComponent(const Json& node, const std::string& path, const std::string& type, const Json** out) {
    if (!node.is_object()) return {};
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i)
            if ((*it)[i].is_object() && (*it)[i].value("type", "") == type) {
                *out = &(*it)[i];
                return path + ".components[" + std::to_string(i) + "]";
            }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i) {
            std::string found = FindComponent((*it)[i], path + ".children[" + std::to_string(i) + "]", type, out);
            if (!found.empty()) return found;
        }
    return {};
}

void CheckLevelMap(std::vector<std::string>& errors) {
    const std::string res = "UI/" + LevelMapPopup::Identifier;
    const std::string file = engine::Resources::DisplayPath(res);
    const auto json = engine::Resources::LoadJson(res);
    if (!json) return; // the screens check reports a missing template
    const Json* popup = nullptr;
    const std::string path = FindComponent(*json, "$", "LevelMapPopup", &popup);
    if (!popup) return;
    std::vector<std::string> names;
    if (auto it = popup->find("listLevelMapData"); it != popup->end() && it->is_array())
        for (const auto& d : *it)
            if (d.is_object() && d.contains("nameBigBoss") && d["nameBigBoss"].is_string())
                names.push_back(d["nameBigBoss"].get<std::string>());
    for (const auto& boss : ConfigDataManager::configBigBossInfo->records)
        if (std::find(names.begin(), names.end(), boss.nameBigBoss) == names.end())
            errors.push_back(file + ": " + path + ".listLevelMapData: no map data for the big boss \"" + boss.nameBigBoss +
                             "\"");
}

void CheckBossTerms(std::vector<std::string>& errors) {
    std::string res = engine::Localization::kFolder;
    res.append("/").append(engine::Localization::kDefaultLanguage);
    const auto json = engine::Resources::LoadJson(res);
    if (!json) return; // the localization check reports it
    std::map<std::string, std::string> terms;
    std::vector<std::string> ignored;
    engine::Localization::ParseTerms(*json, terms, ignored);
    const std::string table = engine::Resources::DisplayPath("DataTable/ConfigBigBossInfo");
    const auto& bosses = ConfigDataManager::configBigBossInfo->records;
    for (size_t i = 0; i < bosses.size(); ++i) {
        const std::string p = "$.records[" + std::to_string(i) + "]";
        if (!terms.count(bosses[i].titlePopup))
            errors.push_back(table + ": " + p + ".titlePopup: no term \"" + bosses[i].titlePopup + "\" in " +
                             engine::Resources::DisplayPath(res));
        if (!terms.count(bosses[i].nameBigBoss))
            errors.push_back(table + ": " + p + ".nameBigBoss: no term \"" + bosses[i].nameBigBoss + "\" in " +
                             engine::Resources::DisplayPath(res));
    }
}

void CheckResultTables(std::vector<std::string>& errors) {
    if (ConfigDataManager::configOffer && ConfigDataManager::configOffer->records.empty())
        errors.push_back(engine::Resources::DisplayPath("DataTable/ConfigOffer") +
                         ": $.records: the win screen needs at least one offer row");
    if (const auto* chars = ConfigDataManager::configCharacters.get()) {
        // A new player owns none of the parts sold for ads or coins.
        size_t offered = 0;
        for (const auto& part : chars->parts)
            if ((part.bonusPercentHp > 0 || part.bonusPercentDmg > 0) &&
                (part.unlockType == eUnlockType::Ads || part.unlockType == eUnlockType::Coin))
                ++offered;
        if (offered < kLoseOfferItems)
            errors.push_back(engine::Resources::DisplayPath("DataTable/ConfigCharacters") + ": $.parts: the lose offer needs " +
                             std::to_string(kLoseOfferItems) + " parts with a health or damage bonus sold for ads or coins, found " +
                             std::to_string(offered));
    }
}

} // namespace

KF_REGISTER_VALIDATOR("story screens", [](std::vector<std::string>& errors) {
    if (!ConfigDataManager::AllTablesLoaded()) ConfigDataManager::LoadAll();
    if (ConfigDataManager::configBigBossInfo) {
        CheckLevelMap(errors);
        CheckBossTerms(errors);
    }
    CheckResultTables(errors);
})
