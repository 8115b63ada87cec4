/*
 * Compares the economy's tables, UI templates, shop packs, clips and texts with each other and
 * reports each mismatch as a line of text. Validate loads the tables if needed and then passes one
 * Checker through the check functions, which append to the caller's error list. Templates are read
 * as plain JSON, so no screen has to be built. A finding does not stop the run, so one pass can
 * report many. CheckTasks and CheckBattlePass dereference their table at once, which is why
 * Validate tests those tables before calling them.
 */
#include "economy/EconomyValidator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "data/record/GlobalInfo.h"
#include "data/record/ShopPackCatalogue.h"
#include "economy/shop/ShopPackList.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/localization/Localization.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Color.h"

namespace {

using engine::Json;

std::string File(const std::string& resource) { return engine::Resources::DisplayPath(resource); }
// Builds the JSON path of an array element: Idx("$.records", 3) gives "$.records[3]".
std::string Idx(const std::string& p, size_t i) { return p + "[" + std::to_string(i) + "]"; }
std::string Q(const std::string& s) { return "'" + s + "'"; }

// Holds a reference to the caller's list and not a copy, so it must not outlive that list.
struct Checker {
    std::vector<std::string>& errors;
    void Error(const std::string& file, const std::string& path, const std::string& what) {
        // A finding reads "file: path: what", so the path should lead to the field that has to be
        // edited.
        errors.push_back(file + ": " + path + ": " + what);
    }
};

// The first component of a type on a template's root, with its JSON path.
const Json* RootComponent(const Json& root, const std::string& type, std::string& path) {
    // Each key is tested before it is read, because a const JSON object cannot create a missing
    // one.
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) return nullptr;
    const Json& list = root["components"];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object() && list[i].value("type", "") == type) {
            // The path is written on a match only; after a null result the caller's string is as
            // it was.
            path = Idx("$.components", i);
            // The pointer leads into root, so the caller must keep the loaded JSON alive while
            // using it.
            return &list[i];
        }
    return nullptr;
}

// A missing field or one that is not an array counts as 0, so callers report it as a wrong count
// instead of needing a separate test.
size_t ArraySize(const Json& component, const std::string& field) {
    return component.contains(field) && component[field].is_array() ? component[field].size() : 0;
}

// Every component of every node of a template, with its JSON path.
void ForEachComponent(const Json& node, const std::string& path,
                      const std::function<void(const Json&, const std::string&)>& fn) {
    if (!node.is_object()) return;
    // A node's own components come before its children's. A component one level down gets a path
    // such as "$.children[1].components[0]".
    if (node.contains("components") && node["components"].is_array())
        for (size_t i = 0; i < node["components"].size(); ++i) fn(node["components"][i], Idx(path + ".components", i));
    // Only children written in this JSON are followed; a node that refers to another template is
    // not opened.
    if (node.contains("children") && node["children"].is_array())
        for (size_t i = 0; i < node["children"].size(); ++i) ForEachComponent(node["children"][i], Idx(path + ".children", i), fn);
}

void CheckScreensAgainstTables(Checker& c) {
    using M = ConfigDataManager;
    // Compares the length of an array field on a template's root component with the number of
    // table rows. The screens have a fixed set of item slots, so a row added to the table needs an
    // item in the template as well.
    auto count = [&](const std::string& resource, const std::string& type, const std::string& field, size_t rows,
                     const std::string& what) {
        const auto json = engine::Resources::LoadJson(resource, c.errors);
        // The load was given the error list, so nothing more is added here.
        if (!json) return;
        std::string path;
        const Json* comp = RootComponent(*json, type, path);
        if (!comp) {
            c.Error(File(resource), "$.components", "no " + type + " on the root");
            return;
        }
        // The counts must be equal: 7 day items with 8 rows is reported as "7 day items for 8
        // table rows".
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

// Needs the daily task table to be loaded, since it dereferences the pointer without a test.
void CheckTasks(Checker& c) {
    const auto& t = *ConfigDataManager::configDailyTask;
    const std::string f = File("DataTable/ConfigDailyTask");
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        // The part slot may be empty or hold a part; any other reward type is an error.
        if (r.rewardPart._Type != RewardType::None && r.rewardPart._Type != RewardType::PART)
            c.Error(f, p + ".rewardPart", "a part or nothing: the task popup never shows nor grants anything else here");
        // With a part in the row the coins must be None, as the claim gives the part alone.
        if (r.rewardPart._Type == RewardType::PART && r.rewardGold._Type != RewardType::None)
            c.Error(f, p + ".rewardGold", "a part task grants its part, so these coins would show and never be given");
    }
    // The last row is the special task, whose target is the number of the others: with 6 rows it
    // must be 5. The test for an empty table comes first because back() needs an element.
    if (!t.records.empty() && t.records.back().targetPointReward != static_cast<int>(t.records.size()) - 1)
        c.Error(f, Idx("$.records", t.records.size() - 1) + ".targetPointReward",
                "the special task counts the other tasks: " + std::to_string(t.records.size() - 1));
}

void CheckBattlePass(Checker& c) {
    const auto& t = *ConfigDataManager::configBattlePassNew;
    const std::string f = File("DataTable/ConfigBattlePassNew");
    // Stays 0 when the column template or its component cannot be found, and then each row that
    // has ad gifts is reported as a mismatch too.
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
        // The value is used as a divisor, so 0 is as wrong as a negative number.
        if (r.tagetProgress <= 0) c.Error(f, p + ".tagetProgress", "a progress divisor above 0");
        // Too few gifts are an error as well as too many: 2 gifts with 3 slots is reported.
        if (r.listRewardDataAds.size() != slots)
            c.Error(f, p + ".listRewardDataAds",
                    std::to_string(r.listRewardDataAds.size()) + " ad gifts for " + std::to_string(slots) + " ad slots of a column");
    }
    const std::string menu = "UI/Menu/BattlePassMenuNew";
    const auto json = engine::Resources::LoadJson(menu, c.errors);
    // The rest compares the menu's looks with the big bosses, so it needs both the template and
    // the boss table.
    if (!json || !ConfigDataManager::configBigBossInfo) return;
    std::string path;
    const Json* comp = RootComponent(*json, "BattlePassMenuNew", path);
    if (!comp) {
        c.Error(File(menu), "$.components", "no BattlePassMenuNew on the root");
        return;
    }
    std::map<std::string, int> looks;
    // A named empty array lets list refer to either one without a copy; it has to live as long as
    // list does.
    const Json empty = Json::array();
    const Json& list = comp->contains("listDataBattlePass") ? (*comp)["listDataBattlePass"] : empty;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string lp = Idx(path + ".listDataBattlePass", i);
        const std::string name = list[i].value("nameBigBoss", "");
        // Comparing with exactly 2 reports a repeated name once: a third or fourth look of the
        // same name adds no more lines.
        if (++looks[name] == 2) c.Error(File(menu), lp + ".nameBigBoss", "a second look for " + Q(name));
        // The template stores the colour without the leading #, so it is added before parsing.
        if (!engine::ui::Color::Parse("#" + list[i].value("hexaColorCode", "")))
            c.Error(File(menu), lp + ".hexaColorCode", "not a colour (RRGGBB)");
    }
    // Runs after the loop above has filled looks. A boss without a look is an error, while a look
    // without a boss is accepted.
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
    // An entry that is not a number is kept as 0 so that the count stays right; after a threshold
    // of 0 or more it then fails the test for rising values.
    if (comp->contains("arrayAngleToReward") && (*comp)["arrayAngleToReward"].is_array())
        for (const auto& a : (*comp)["arrayAngleToReward"]) thresholds.push_back(a.is_number() ? a.get<float>() : 0.0f);
    // is_sorted alone accepts equal neighbours, so adjacent_find looks for those: 0, 45, 45 is
    // sorted but still an error.
    if (!std::is_sorted(thresholds.begin(), thresholds.end()) ||
        std::adjacent_find(thresholds.begin(), thresholds.end()) != thresholds.end())
        c.Error(File(res), path + ".arrayAngleToReward", "thresholds must rise");
    // Thresholds and segments are matched by position, so both arrays need the same length.
    if (thresholds.size() != ArraySize(*comp, "arrayPassItem"))
        c.Error(File(res), path + ".arrayPassItem", "one segment per threshold");
    // The segments can sit on child nodes, so the whole tree is searched and not just the root. A
    // missing multiReward counts as 1 and passes.
    ForEachComponent(*json, "$", [&](const Json& component, const std::string& p) {
        if (component.value("type", "") == "PassRewardItem" && component.value("multiReward", 1) < 1)
            c.Error(File(res), p + ".multiReward", "a multiplier of at least 1");
    });
}

// Sprites, terms and coin piles named by the economy's templates.
void CheckTemplates(Checker& c) {
    engine::SpriteLibrary sprites;
    // If the sprite list does not load, an empty object takes its place and the checks below still
    // run.
    sprites.LoadJson(engine::Resources::LoadJson("UI/Sprites").value_or(Json::object()), "UI/Sprites.json");
    std::map<std::string, std::string> terms;
    if (const auto english = engine::Resources::LoadJson(std::string(engine::Localization::kFolder) + "/English")) {
        // Problems found while parsing the terms are dropped here; this check needs nothing but
        // the names of the terms.
        std::vector<std::string> ignored;
        engine::Localization::ParseTerms(*english, terms, ignored);
    }
    // The number of coin thresholds in GlobalInfo decides how many pile images a template must
    // list.
    const size_t piles = GlobalInfo().arrayAmountGold.size();
    // Sprite names are recognised by their key, so a new sprite field has to be added here or its
    // value goes unchecked.
    static const std::set<std::string> spriteFields{"sprite",         "dailyNormalBG",       "dailySpecialBG", "spriteDmg",
                                                    "spriteHp",       "spriteBgPart",        "spriteBgOther",
                                                    "spriteBgNormal", "spriteBgClaimed",     "spriteBgReady",
                                                    "spriteBgSpecial", "spriteBgReadySpecial", "spriteDotBlue",
                                                    "spriteDotYellow", "spriteBgTopOut",     "spriteBgGrandReward"};
    // Arrays with one image per coin threshold. Like the set above, it is matched by key.
    static const std::set<std::string> pileFields{"arrayImgGold", "arrayImgCurrency"};
    for (const std::string& res : EconomyValidator::Templates()) {
        const auto json = engine::Resources::LoadJson(res, c.errors);
        if (!json) continue;
        const std::string f = File(res);
        // Walks a component's values to any depth, since sprite names also sit in nested objects
        // and arrays. It is a std::function because a lambda held in auto cannot call itself by
        // name. It captures f by reference, so it is used within this pass of the loop only.
        std::function<void(const Json&, const std::string&)> sprite = [&](const Json& v, const std::string& p) {
            if (v.is_object())
                for (const auto& [k, x] : v.items()) {
                    // An empty name is passed over, so a template may leave a sprite unset.
                    if (spriteFields.count(k) && x.is_string() && !x.get<std::string>().empty() &&
                        !sprites.Contains(x.get<std::string>()))
                        c.Error(f, p + "." + k, "no sprite " + Q(x.get<std::string>()) + " in UI/Sprites");
                    // The length must equal the number of thresholds; a field with one of these
                    // keys that is not an array is not judged here.
                    if (pileFields.count(k) && x.is_array() && x.size() != piles)
                        c.Error(f, p + "." + k, std::to_string(x.size()) + " coin piles for " + std::to_string(piles) +
                                                    " coin thresholds");
                    // Each value is visited, including those just checked; strings and numbers end
                    // the recursion because they are neither object nor array.
                    sprite(x, p + "." + k);
                }
            else if (v.is_array())
                for (size_t i = 0; i < v.size(); ++i) sprite(v[i], Idx(p, i));
        };
        ForEachComponent(*json, "$", [&](const Json& component, const std::string& p) {
            // Sprites are checked on each component before the type test, which lets only
            // LocalizedText go on to the term check.
            sprite(component, p);
            if (component.value("type", "") != "LocalizedText") return;
            const std::string term = component.value("term", "");
            // An empty term is accepted here and means that there is nothing to look up.
            if (!term.empty() && !terms.count(term)) c.Error(f, p + ".term", "no term " + Q(term) + " in English");
        });
    }
    if (ConfigDataManager::configDailyTask)
        for (size_t i = 0; i < ConfigDataManager::configDailyTask->records.size(); ++i) {
            // The description of a task is the key of a term, not text to show as it is.
            const std::string& term = ConfigDataManager::configDailyTask->records[i].description;
            if (!terms.count(term))
                c.Error(File("DataTable/ConfigDailyTask"), Idx("$.records", i) + ".description", "no term " + Q(term) + " in English");
        }
    // Runs up to NUM, so a kind added to the enum before NUM is checked without a change here.
    for (int kind = 0; kind < static_cast<int>(BoosterType::NUM); ++kind) {
        const std::string term = GlobalInfo::GetCoverBoosterContentXlat(static_cast<BoosterType>(kind));
        if (!terms.count(term)) c.Error(File("Localization/English"), "$.terms", "no term " + Q(term) + " (a booster's name)");
    }
    if (ConfigDataManager::configBooster)
        for (size_t i = 0; i < ConfigDataManager::configBooster->records.size(); ++i) {
            // The icon comes from a table and not from a template, so the walk above does not
            // reach it.
            const std::string& icon = ConfigDataManager::configBooster->records[i].icon.name;
            if (!sprites.Contains(icon)) c.Error(File("DataTable/ConfigBooster"), Idx("$.records", i) + ".icon", "no sprite " + Q(icon));
        }
}

// The panels of the offer popup as its template lays them out: their layout, what they count.
struct PanelShape {
    std::string component;
    // OfferPanels fills this with the number of a PopupType, and CheckOffers finds the panel of an
    // offer by it.
    int offerType = -1;
    size_t slots = 0; // items, boxes, groups or part slots
    bool adButton = false;
    // The number inside the panel's clip names; below 0 the panel needs no clips of its own.
    int animIndex = -1;
};

// Collects the panels by following the template references in the popup's JSON. The result is
// empty when the popup cannot be loaded, and then each offer that needs a panel is reported by
// CheckOffers.
std::vector<PanelShape> OfferPanels(Checker& c) {
    std::vector<PanelShape> out;
    const std::string popup = "UI/Popup/OfferPopup";
    const auto json = engine::Resources::LoadJson(popup, c.errors);
    if (!json) return out;
    // Maps each panel component to the array whose length is its number of slots. A component type
    // that is not listed here is not taken for a panel, so a new layout needs an entry.
    static const std::map<std::string, std::string> slotField{{"Offer_RewardUI", "items"}, {"Offer_PartOfferUI", "offerPartShopItem"},
                                                              {"Offer_Reward1", "items"},  {"Offer_Reward4", "RewardGroup"},
                                                              {"Offer_Reward6", "RewardGroup"}, {"Offer_Reward7", "RewardGroup"},
                                                              {"Offer_Reward8", "RewardGroup"}};
    // Visits the popup's own nodes. From a referenced template just the root components are read;
    // its children and further references are not followed.
    std::function<void(const Json&)> walk = [&](const Json& node) {
        if (!node.is_object()) return;
        if (node.contains("template") && node["template"].is_string()) {
            const std::string res = node["template"].get<std::string>();
            // Loaded without the error list, so a template that cannot be read is left out without
            // a line; an offer that uses its layout then has no panel.
            if (const auto panel = engine::Resources::LoadJson(res))
                if (panel->contains("components") && (*panel)["components"].is_array())
                    for (const auto& comp : (*panel)["components"]) {
                        const std::string type = comp.value("type", "");
                        auto field = slotField.find(type);
                        if (field == slotField.end()) continue;
                        PanelShape shape;
                        shape.component = type;
                        // Without an offerType the panel is filed under NONE and can match an
                        // offer whose popupType is NONE.
                        shape.offerType = comp.value("offerType", static_cast<int>(PopupType::NONE));
                        shape.slots = ArraySize(comp, field->second);
                        // The button counts when the field holds a string, which is how the
                        // template refers to it; null or a missing field means that there is none.
                        shape.adButton = comp.contains("buttonSpinAds") && comp["buttonSpinAds"].is_string();
                        shape.animIndex = comp.value("animIndex", -1);
                        out.push_back(shape);
                    }
        }
        if (node.contains("children") && node["children"].is_array())
            for (const auto& child : node["children"]) walk(child);
    };
    walk(*json);
    return out;
}

void CheckOffers(Checker& c) {
    const std::vector<PanelShape> panels = OfferPanels(c);
    // The first panel with the layout wins. The pointer leads into panels, which is const and
    // outlives the use.
    auto panelOf = [&](PopupType t) -> const PanelShape* {
        for (const auto& p : panels)
            if (p.offerType == static_cast<int>(t)) return &p;
        return nullptr;
    };
    // Checked once per panel and not per offer, as the fault would lie in the template.
    for (const auto& p : panels)
        if (p.component == "Offer_Reward1" && !p.adButton)
            c.Error(File("UI/Popup/OfferPopup"), "$", "the spin panel needs its ad button (buttonSpinAds)");
    // Holds the rules for both offer tables. With main set, an offer must also use a pack layout
    // and have a 7-day cycle.
    auto checkTable = [&](const std::shared_ptr<ConfigOffer>& table, const std::string& resource, bool main) {
        if (!table) return;
        const std::string f = File(resource);
        for (size_t i = 0; i < table->records.size(); ++i) {
            const LevelOfferInfo& o = table->records[i];
            const std::string p = Idx("$.records", i);
            // In the ordinary table NONE marks a row without an offer. A row of the main table
            // gets no such exception and goes on to the panel lookup.
            if (o.popupType == PopupType::NONE && !main) continue;
            const PanelShape* panel = panelOf(o.popupType);
            if (!panel) {
                c.Error(f, p + ".popupType", "no panel of the offer popup shows layout " + std::string(EnumName(o.popupType)));
                continue;
            }
            // rfind with position 0 tests for a prefix. Offer_Reward4 counts as a pack, and
            // Offer_PartOfferUI does not match; Offer_Reward1 and Offer_RewardUI share the prefix
            // and are therefore excluded by name.
            const bool pack = panel->component.rfind("Offer_Reward", 0) == 0 && panel->component != "Offer_Reward1" &&
                              panel->component != "Offer_RewardUI";
            if (main && !pack) {
                c.Error(f, p + ".popupType", "the main offer shows pack-of-the-day layouts only");
                // The slot rules below are of no use for a layout that is not allowed, so the row
                // ends with this one error.
                continue;
            }
            const size_t n = o.items.size();
            if (panel->component == "Offer_Reward1") {
                // For the spin both lists are measured against the slots, so a short items list
                // does not hide a short percents list.
                if (n != panel->slots) c.Error(f, p + ".items", std::to_string(n) + " items for " + std::to_string(panel->slots) + " spin slots");
                if (o.percents.size() != panel->slots) c.Error(f, p + ".percents", "one percent per spin slot");
            } else if (panel->component == "Offer_RewardUI") {
                if (n != panel->slots) c.Error(f, p + ".items", std::to_string(n) + " items for " + std::to_string(panel->slots) + " boxes");
                // Compared with the number of items and not of boxes: 3 items and 3 percents for 4
                // boxes give one error, for the items.
                if (o.percents.size() != n) c.Error(f, p + ".percents", "one percent per box");
                for (size_t k = 0; k < n; ++k)
                    if (o.items[k].rewards.size() != 1) c.Error(f, Idx(p + ".items", k) + ".rewards", "a box holds one prize");
            } else if (panel->component == "Offer_PartOfferUI") {
                // Fewer parts than slots are allowed here, unlike in the other layouts, so the
                // test is for more and not for unequal.
                if (n > panel->slots) c.Error(f, p + ".items", std::to_string(n) + " items for " + std::to_string(panel->slots) + " part slots");
                for (size_t k = 0; k < n; ++k) {
                    const auto& r = o.items[k].rewards;
                    const std::string ip = Idx(p + ".items", k) + ".rewards";
                    // The size is tested first, so that r[0] and back() exist. Part, Coin and
                    // Part, Part, Ads pass; a lone Part fails for want of a price. With three
                    // entries the type of the middle one is left open.
                    const bool shape = (r.size() == 2 || r.size() == 3) && r[0].rewardType == OfferRewardType::Part &&
                                       (r.back().rewardType == OfferRewardType::Coin || r.back().rewardType == OfferRewardType::Ads);
                    if (!shape) c.Error(f, ip, "[Part, price] or [Part, alternative, price] with a Coin or Ads price");
                }
            } else if (n != panel->slots) {
                // What remains are the group layouts 4, 6, 7 and 8, which need exactly one item
                // per reward group.
                c.Error(f, p + ".items", std::to_string(n) + " items for " + std::to_string(panel->slots) + " reward groups");
            }
            if (main) {
                const auto& cycles = ConfigDataManager::configShowOffer;
                // Without the cycle table this is null too, so a missing table and a missing level
                // give the same error below.
                const ConfigShowOfferRecord* cycle = cycles ? cycles->GetRecord(o.level) : nullptr;
                // Seven packs are as many as the values 0..6 that dayOfferPack in
                // DailyRewardManager runs through.
                if (!cycle || cycle->listOfferInfo.size() != 7)
                    c.Error(f, p + ".level", "a 7-day pack cycle in DataTable/ConfigShowOffer is needed for " + Q(o.level));
            }
        }
    };
    checkTable(ConfigDataManager::configOffer, "DataTable/ConfigOffer", false);
    checkTable(ConfigDataManager::configOfferMain, "DataTable/ConfigOfferMain", true);

    // The clips the panels and the claim strip play.
    std::vector<std::string> clips{"OfferPopup REWARDCLAIM_1Show", "OfferPopup REWARDCLAIM_2Show", "WinPopup RewardSpinShow",
                                   "WinPopup RewardSpinHide"};
    // Adds a pair per animated panel: animIndex 2 needs "OfferPopup REWARD_2_Show" and "OfferPopup
    // REWARD_2_Hide".
    for (const auto& p : panels)
        if (p.animIndex >= 0)
            for (const char* what : {"Show", "Hide"})
                clips.push_back("OfferPopup REWARD_" + std::to_string(p.animIndex) + "_" + what);
    const std::string library = "Animation/Clips/OfferPopup";
    const auto json = engine::Resources::LoadJson(library, c.errors);
    // Stays empty when the library cannot be read, and then each needed clip is reported as well.
    std::set<std::string> names;
    if (json && json->contains("clips") && (*json)["clips"].is_array())
        for (const auto& clip : (*json)["clips"]) names.insert(clip.value("name", ""));
    for (const std::string& clip : clips)
        if (!names.count(clip)) c.Error(File(library), "$.clips", "no clip " + Q(clip));
}

// Works in two steps: it checks each pack and collects its name, then gathers the names that other
// data refers to and reports those without a pack.
void CheckPacks(Checker& c) {
    std::vector<std::string> readErrors;
    const std::vector<ShopPackInfo> packs = ShopPackList::Read(readErrors);
    // What the reader found is passed on, and the packs it returned are checked all the same.
    c.errors.insert(c.errors.end(), readErrors.begin(), readErrors.end());
    const std::string f = File(ShopPackList::ResourcePath);
    // The reward names that a claim knows how to grant. A new kind of reward must be added here
    // and in the message below.
    static const std::set<std::string> granted{"part", "character", "gold", "removeads", "universalpack"};
    const auto& characters = ConfigDataManager::configCharacters;
    std::set<std::string> known;
    for (size_t i = 0; i < packs.size(); ++i) {
        const ShopPackInfo& pack = packs[i];
        const std::string p = Idx("$.packs", i);
        // Entered before the pack is judged, so a pack with faulty rewards is not reported as
        // missing too.
        known.insert(pack.packageName);
        if (pack.priceAds < 1) c.Error(f, p + ".priceAds", "at least one rewarded ad");
        for (size_t k = 0; k < pack.rewards.size(); ++k) {
            const ShopPackReward& r = pack.rewards[k];
            const std::string rp = Idx(p + ".rewards", k);
            if (!granted.count(r.name)) {
                c.Error(f, rp + ".name", Q(r.name) + " is granted by no claim (part, character, gold, removeads, universalpack)");
                // The rules for the amount depend on the name, so an unknown name ends the check
                // of this reward.
                continue;
            }
            // For a part the amount is an index into the parts list: with 5 parts 0..4 are valid.
            // The sign is tested before the cast, and without the character table any part is an
            // error.
            if (r.name == "part" && (!characters || r.amount < 0 || static_cast<size_t>(r.amount) >= characters->parts.size()))
                c.Error(f, rp + ".amount", "no part " + std::to_string(r.amount));
            // For a character the amount is the hero's id and is looked up as such, not used as an
            // index.
            if (r.name == "character" && (!characters || !characters->GetCharacterById(r.amount)))
                c.Error(f, rp + ".amount", "no hero " + std::to_string(r.amount));
            if (r.name == "gold" && r.amount <= 0) c.Error(f, rp + ".amount", "an amount above 0");
        }
    }
    // Names come from the defaults, the ad removal, the shop's items and the daily offer cycles.
    // The same name may be entered more than once.
    std::vector<std::string> needed(GlobalInfo::DefaultPackageNames.begin(), GlobalInfo::DefaultPackageNames.end());
    needed.push_back("removeads");
    // Read without the error list; ShopPopup is among Templates(), so CheckTemplates loads it with
    // the list.
    if (const auto shop = engine::Resources::LoadJson("UI/Popup/ShopPopup"))
        ForEachComponent(*shop, "$", [&](const Json& comp, const std::string&) {
            const std::string type = comp.value("type", "");
            if (type == "ShopPackItem" || type == "ShopGoldItem") needed.push_back(comp.value("packageName", ""));
        });
    if (ConfigDataManager::configShowOffer)
        for (const auto& r : ConfigDataManager::configShowOffer->records)
            for (const auto& day : r.listOfferInfo) needed.push_back(day.packageName);
    std::set<std::string> reported;
    // insert(...).second is true the first time a name goes in, so a pack missing from several
    // places gives one error. The known test comes first, so existing names do not enter reported.
    for (const std::string& name : needed)
        if (!known.count(name) && reported.insert(name).second) c.Error(f, "$.packs", "no pack named " + Q(name));
}

} // namespace

// Names the templates that CheckTemplates searches for sprites, coin piles and terms. A new
// economy template has to be added to be covered. The list is static, so the returned reference
// stays valid.
const std::vector<std::string>& EconomyValidator::Templates() {
    static const std::vector<std::string> list{
        "UI/Popup/DailyRewardPopup",          "UI/Popup/DailyReward/DailyRewardItem", "UI/Popup/DailyTaskPopup",
        "UI/Popup/DailyTask/DailyTaskItem",   "UI/Popup/RewardPopup",                 "UI/Popup/Reward/RewardItemPopupInfo",
        "UI/Popup/RewardConfirmPopup",        "UI/Menu/BattlePassMenuNew",            "UI/Menu/BattlePass/ColumnGiftInfo",
        "UI/Widgets/Rewards/RewardCoin",      "UI/Widgets/Rewards/RewardPart",        "UI/Widgets/Rewards/RewardPartMesh",
        "UI/Widgets/Rewards/RewardChar",      "UI/Widgets/Rewards/RewardBooster",     "UI/Widgets/Rewards/RewardGroup",
        "UI/Widgets/Hub/NotifyDailyReward",   "UI/Widgets/Hub/NotifyDailyTask",       "UI/Widgets/Hub/NotifyBattlePass",
        "UI/Widgets/Hub/FightGiftInfo",       "UI/Widgets/RandomRewardItem",          "UI/Widgets/TopBar",
        "UI/Widgets/Hub/HolderLimitedOffer",  "UI/Popup/MoveCoinPopup",              "UI/Popup/MoveCoin/ItemGold",
        "UI/Popup/OfferPopup",                "UI/Popup/Offer/Boxes",                 "UI/Popup/Offer/BoxesFree",
        "UI/Popup/Offer/PartOffer",           "UI/Popup/Offer/Spin",                  "UI/Popup/Offer/Pack4",
        "UI/Popup/Offer/Pack6",               "UI/Popup/Offer/Pack7",                 "UI/Popup/Offer/Pack8",
        "UI/Popup/ShopPopup",                 "UI/Popup/IAPPackPopup",                "UI/Popup/NotCoinPopup"};
    return list;
}

// Returns true when this call added no errors. The errors already in the list are kept and do not
// count.
bool EconomyValidator::Validate(std::vector<std::string>& errors) {
    // The caller may pass a list that is not empty: with 3 entries before, the result is true if
    // there are still 3 at the end.
    const size_t before = errors.size();
    // Tables that are already loaded are used as they are. When loading fails the checks are
    // skipped, since they would compare against incomplete data.
    if (!ConfigDataManager::AllTablesLoaded()) {
        ConfigLoadResult load = ConfigDataManager::LoadAll();
        if (!load.ok) return false; // the tables' own validator reports why
    }
    Checker c{errors};
    using M = ConfigDataManager;
    CheckScreensAgainstTables(c);
    // These two calls are guarded because the functions dereference their table; the other checks
    // test the tables they use themselves.
    if (M::configDailyTask) CheckTasks(c);
    if (M::configBattlePassNew) CheckBattlePass(c);
    CheckMultiplier(c);
    CheckOffers(c);
    CheckPacks(c);
    CheckTemplates(c);
    return errors.size() == before;
}

// The lambda drops the bool, so the registered validator reports through the error list alone; a
// failed table load adds no line here.
KF_REGISTER_VALIDATOR("economy", [](std::vector<std::string>& errors) { EconomyValidator::Validate(errors); })
