#include "economy/EconomyValidator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/localization/Localization.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Color.h"

namespace {

using engine::Json;

std::string File(const std::string& resource) { return engine::Resources::DisplayPath(resource); }
std::string Idx(const std::string& p, size_t i) { return p + "[" + std::to_string(i) + "]"; }
std::string Q(const std::string& s) { return "'" + s + "'"; }

struct Checker {
    std::vector<std::string>& errors;
    void Error(const std::string& file, const std::string& path, const std::string& what) {
        errors.push_back(file + ": " + path + ": " + what);
    }
};

// The first component of a type on a template's root, with its JSON path.
const Json* RootComponent(const Json& root, const std::string& type, std::string& path) {
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) return nullptr;
    const Json& list = root["components"];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object() && list[i].value("type", "") == type) {
            path = Idx("$.components", i);
            return &list[i];
        }
    return nullptr;
}

size_t ArraySize(const Json& component, const std::string& field) {
    return component.contains(field) && component[field].is_array() ? component[field].size() : 0;
}

// Every component of every node of a template, with its JSON path.
void ForEachComponent(const Json& node, const std::string& path,
                      const std::function<void(const Json&, const std::string&)>& fn) {
    if (!node.is_object()) return;
    if (node.contains("components") && node["components"].is_array())
        for (size_t i = 0; i < node["components"].size(); ++i) fn(node["components"][i], Idx(path + ".components", i));
    if (node.contains("children") && node["children"].is_array())
        for (size_t i = 0; i < node["children"].size(); ++i) ForEachComponent(node["children"][i], Idx(path + ".children", i), fn);
}

void CheckScreensAgainstTables(Checker& c) {
    using M = ConfigDataManager;
    auto count = [&](const std::string& resource, const std::string& type, const std::string& field, size_t rows,
                     const std::string& what) {
        const auto json = engine::Resources::LoadJson(resource, c.errors);
        if (!json) return;
        std::string path;
        const Json* comp = RootComponent(*json, type, path);
        if (!comp) {
            c.Error(File(resource), "$.components", "no " + type + " on the root");
            return;
        }
        if (ArraySize(*comp, field) != rows)
            c.Error(File(resource), path + "." + field,
                    std::to_string(ArraySize(*comp, field)) + " " + what + " for " + std::to_string(rows) + " table rows");
    };
    if (M::configDailyReward)
        count("UI/Popup/DailyRewardPopup", "DailyRewardPopup", "arrayDailyRewardItems", M::configDailyReward->records.size(),
              "day items");
    if (M::configDailyTask)
        count("UI/Popup/DailyTaskPopup", "DailyTaskPopup", "arrayDailyTaskItems", M::configDailyTask->records.size(),
              "task rows");
}

void CheckTasks(Checker& c) {
    const auto& t = *ConfigDataManager::configDailyTask;
    const std::string f = File("DataTable/ConfigDailyTask");
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.rewardPart._Type != RewardType::None && r.rewardPart._Type != RewardType::PART)
            c.Error(f, p + ".rewardPart", "a part or nothing: the task popup never shows nor grants anything else here");
        if (r.rewardPart._Type == RewardType::PART && r.rewardGold._Type != RewardType::None)
            c.Error(f, p + ".rewardGold", "a part task grants its part, so these coins would show and never be given");
    }
    if (!t.records.empty() && t.records.back().targetPointReward != static_cast<int>(t.records.size()) - 1)
        c.Error(f, Idx("$.records", t.records.size() - 1) + ".targetPointReward",
                "the special task counts the other tasks: " + std::to_string(t.records.size() - 1));
}

void CheckBattlePass(Checker& c) {
    const auto& t = *ConfigDataManager::configBattlePassNew;
    const std::string f = File("DataTable/ConfigBattlePassNew");
    size_t slots = 0;
    const std::string column = "UI/Menu/BattlePass/ColumnGiftInfo";
    if (const auto json = engine::Resources::LoadJson(column, c.errors)) {
        std::string path;
        if (const Json* comp = RootComponent(*json, "ColumnGiftInfo", path)) slots = ArraySize(*comp, "arrayGiftItemAds");
        else c.Error(File(column), "$.components", "no ColumnGiftInfo on the root");
    }
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.tagetProgress <= 0) c.Error(f, p + ".tagetProgress", "a progress divisor above 0");
        if (r.listRewardDataAds.size() != slots)
            c.Error(f, p + ".listRewardDataAds",
                    std::to_string(r.listRewardDataAds.size()) + " ad gifts for " + std::to_string(slots) + " ad slots of a column");
    }
    const std::string menu = "UI/Menu/BattlePassMenuNew";
    const auto json = engine::Resources::LoadJson(menu, c.errors);
    if (!json || !ConfigDataManager::configBigBossInfo) return;
    std::string path;
    const Json* comp = RootComponent(*json, "BattlePassMenuNew", path);
    if (!comp) {
        c.Error(File(menu), "$.components", "no BattlePassMenuNew on the root");
        return;
    }
    std::map<std::string, int> looks;
    const Json empty = Json::array();
    const Json& list = comp->contains("listDataBattlePass") ? (*comp)["listDataBattlePass"] : empty;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string lp = Idx(path + ".listDataBattlePass", i);
        const std::string name = list[i].value("nameBigBoss", "");
        if (++looks[name] == 2) c.Error(File(menu), lp + ".nameBigBoss", "a second look for " + Q(name));
        if (!engine::ui::Color::Parse("#" + list[i].value("hexaColorCode", "")))
            c.Error(File(menu), lp + ".hexaColorCode", "not a colour (RRGGBB)");
    }
    for (const auto& boss : ConfigDataManager::configBigBossInfo->records)
        if (!looks.count(boss.nameBigBoss)) c.Error(File(menu), path + ".listDataBattlePass", "no look for " + Q(boss.nameBigBoss));
}

void CheckMultiplier(Checker& c) {
    const std::string res = "UI/Widgets/RandomRewardItem";
    const auto json = engine::Resources::LoadJson(res, c.errors);
    if (!json) return;
    std::string path;
    const Json* comp = RootComponent(*json, "RandomRewardItem", path);
    if (!comp) {
        c.Error(File(res), "$.components", "no RandomRewardItem on the root");
        return;
    }
    std::vector<float> thresholds;
    if (comp->contains("arrayAngleToReward") && (*comp)["arrayAngleToReward"].is_array())
        for (const auto& a : (*comp)["arrayAngleToReward"]) thresholds.push_back(a.is_number() ? a.get<float>() : 0.0f);
    if (!std::is_sorted(thresholds.begin(), thresholds.end()) ||
        std::adjacent_find(thresholds.begin(), thresholds.end()) != thresholds.end())
        c.Error(File(res), path + ".arrayAngleToReward", "thresholds must rise");
    if (thresholds.size() != ArraySize(*comp, "arrayPassItem"))
        c.Error(File(res), path + ".arrayPassItem", "one segment per threshold");
    ForEachComponent(*json, "$", [&](const Json& component, const std::string& p) {
        if (component.value("type", "") == "PassRewardItem" && component.value("multiReward", 1) < 1)
            c.Error(File(res), p + ".multiReward", "a multiplier of at least 1");
    });
}

// Sprites, terms and coin piles named by the economy's templates.
void CheckTemplates(Checker& c) {
    engine::SpriteLibrary sprites;
    sprites.LoadJson(engine::Resources::LoadJson("UI/Sprites").value_or(Json::object()), "UI/Sprites.json");
    std::map<std::string, std::string> terms;
    if (const auto english = engine::Resources::LoadJson(std::string(engine::Localization::kFolder) + "/English")) {
        std::vector<std::string> ignored;
        engine::Localization::ParseTerms(*english, terms, ignored);
    }
    const size_t piles = GlobalInfo().arrayAmountGold.size();
    static const std::set<std::string> spriteFields{"sprite",         "dailyNormalBG",       "dailySpecialBG",
                                                    "spriteBgNormal", "spriteBgClaimed",     "spriteBgReady",
                                                    "spriteBgSpecial", "spriteBgReadySpecial", "spriteDotBlue",
                                                    "spriteDotYellow", "spriteBgTopOut",     "spriteBgGrandReward"};
    static const std::set<std::string> pileFields{"arrayImgGold", "arrayImgCurrency"};
    for (const std::string& res : EconomyValidator::Templates()) {
        const auto json = engine::Resources::LoadJson(res, c.errors);
        if (!json) continue;
        const std::string f = File(res);
        std::function<void(const Json&, const std::string&)> sprite = [&](const Json& v, const std::string& p) {
            if (v.is_object())
                for (const auto& [k, x] : v.items()) {
                    if (spriteFields.count(k) && x.is_string() && !x.get<std::string>().empty() &&
                        !sprites.Contains(x.get<std::string>()))
                        c.Error(f, p + "." + k, "no sprite " + Q(x.get<std::string>()) + " in UI/Sprites");
                    if (pileFields.count(k) && x.is_array() && x.size() != piles)
                        c.Error(f, p + "." + k, std::to_string(x.size()) + " coin piles for " + std::to_string(piles) +
                                                    " coin thresholds");
                    sprite(x, p + "." + k);
                }
            else if (v.is_array())
                for (size_t i = 0; i < v.size(); ++i) sprite(v[i], Idx(p, i));
        };
        ForEachComponent(*json, "$", [&](const Json& component, const std::string& p) {
            sprite(component, p);
            if (component.value("type", "") != "LocalizedText") return;
            const std::string term = component.value("term", "");
            if (!term.empty() && !terms.count(term)) c.Error(f, p + ".term", "no term " + Q(term) + " in English");
        });
    }
    if (ConfigDataManager::configDailyTask)
        for (size_t i = 0; i < ConfigDataManager::configDailyTask->records.size(); ++i) {
            const std::string& term = ConfigDataManager::configDailyTask->records[i].description;
            if (!terms.count(term))
                c.Error(File("DataTable/ConfigDailyTask"), Idx("$.records", i) + ".description", "no term " + Q(term) + " in English");
        }
    for (int kind = 0; kind < static_cast<int>(BoosterType::NUM); ++kind) {
        const std::string term = GlobalInfo::GetCoverBoosterContentXlat(static_cast<BoosterType>(kind));
        if (!terms.count(term)) c.Error(File("Localization/English"), "$.terms", "no term " + Q(term) + " (a booster's name)");
    }
    if (ConfigDataManager::configBooster)
        for (size_t i = 0; i < ConfigDataManager::configBooster->records.size(); ++i) {
            const std::string& icon = ConfigDataManager::configBooster->records[i].icon.name;
            if (!sprites.Contains(icon)) c.Error(File("DataTable/ConfigBooster"), Idx("$.records", i) + ".icon", "no sprite " + Q(icon));
        }
}

} // namespace

const std::vector<std::string>& EconomyValidator::Templates() {
    static const std::vector<std::string> list{
        "UI/Popup/DailyRewardPopup",          "UI/Popup/DailyReward/DailyRewardItem", "UI/Popup/DailyTaskPopup",
        "UI/Popup/DailyTask/DailyTaskItem",   "UI/Popup/RewardPopup",                 "UI/Popup/Reward/RewardItemPopupInfo",
        "UI/Popup/RewardConfirmPopup",        "UI/Menu/BattlePassMenuNew",            "UI/Menu/BattlePass/ColumnGiftInfo",
        "UI/Widgets/Rewards/RewardCoin",      "UI/Widgets/Rewards/RewardPart",        "UI/Widgets/Rewards/RewardPartMesh",
        "UI/Widgets/Rewards/RewardChar",      "UI/Widgets/Rewards/RewardBooster",     "UI/Widgets/Rewards/RewardGroup",
        "UI/Widgets/Hub/NotifyDailyReward",   "UI/Widgets/Hub/NotifyDailyTask",       "UI/Widgets/Hub/NotifyBattlePass",
        "UI/Widgets/Hub/FightGiftInfo",       "UI/Widgets/RandomRewardItem"};
    return list;
}

bool EconomyValidator::Validate(std::vector<std::string>& errors) {
    const size_t before = errors.size();
    if (!ConfigDataManager::AllTablesLoaded()) {
        ConfigLoadResult load = ConfigDataManager::LoadAll();
        if (!load.ok) return false; // the tables' own validator reports why
    }
    Checker c{errors};
    using M = ConfigDataManager;
    CheckScreensAgainstTables(c);
    if (M::configDailyTask) CheckTasks(c);
    if (M::configBattlePassNew) CheckBattlePass(c);
    CheckMultiplier(c);
    CheckTemplates(c);
    return errors.size() == before;
}

KF_REGISTER_VALIDATOR("economy", [](std::vector<std::string>& errors) { EconomyValidator::Validate(errors); })
