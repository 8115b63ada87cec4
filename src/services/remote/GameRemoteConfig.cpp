/*
 * Adds the game's own values to the fetch cycle of CloudRemoteConfig. UpdateGameParams sets the
 * switches, rebuilds listConfigLevel from the level table and the override text, lets the base
 * class read its keys and then raises EventUpdateParam. The watch-ads pack state is separate:
 * UpdateAdsPackData builds it from the shop catalogue, and IsAdsPackAvailable combines it with the
 * promotion state in GameData. OnAllDataLoaded prepares the packs, and the level list too if no
 * update has filled it yet.
 */
#include "services/remote/GameRemoteConfig.h"

#include <charconv>
#include <cctype>

#include "data/record/GameData.h"
#include "data/record/ShopPackCatalogue.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "framework/ProcessState.h"
#include "framework/save/SaveGameManager.h"

namespace {

// Empty pieces are kept and there is at least one piece: "a;;b" gives "a", "" and "b", and an
// empty text gives one empty piece. Callers skip the blanks themselves.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// The whole trimmed text must be one number in range: " 0.8 " is read as a float, while "3x", or
// "1.5" for an int, gives none. std::from_chars ignores the locale, so the decimal sign is a point
// everywhere.
template <class T> std::optional<T> ReadNumber(const std::string& raw) {
    const std::string text = Trim(raw);
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

enum class eLevelKey { None, Id, DmgEasy, DmgNormal, DmgHard, HpEasy, HpNormal, HpHard, IndexAI };

// The match is exact apart from surrounding spaces: " id " is found, "ID" is not.
eLevelKey LevelKey(const std::string& part) {
    static const std::pair<const char*, eLevelKey> keys[] = {
        {"id", eLevelKey::Id},
        {"scaleDMG_Easy", eLevelKey::DmgEasy},
        {"scaleDMG_Normal", eLevelKey::DmgNormal},
        {"scaleDMG_Hard", eLevelKey::DmgHard},
        {"scaleHP_Easy", eLevelKey::HpEasy},
        {"scaleHP_Normal", eLevelKey::HpNormal},
        {"scaleHP_Hard", eLevelKey::HpHard},
        {"indexAI", eLevelKey::IndexAI},
    };
    const std::string key = Trim(part);
    for (const auto& [name, k] : keys)
        if (key == name) return k;
    return eLevelKey::None;
}

} // namespace

// These empty texts do not reach the switches, because GetValue drops values that did not come
// from the server.
void GameRemoteConfig::SetupDefaultConfig(std::map<std::string, std::string>& defaults) {
    for (const char* key : {"new_rule_show_ads_inter", "new_rule_change_difficult", "config_level", "Option_Fight",
                            "Banner_ingame"})
        defaults[key] = "";
}

void GameRemoteConfig::UpdateGameParams() {
    if (auto value = GetValue("new_rule_show_ads_inter")) canShowNewRuleAdsInter = GetStrStatus(value->GetStringValue());
    canNewRuleChangeDifficult = true;
    // The last text received is kept, so an update without this key rebuilds the list from the
    // same overrides.
    if (auto value = GetValue("config_level")) valueConfigLevel = value->GetStringValue();
    GetConfigLevel(valueConfigLevel.value_or(""));
    if (auto value = GetValue("Option_Fight")) canShowOptionFightMain = GetStrStatus(value->GetStringValue());
    if (auto value = GetValue("Banner_ingame")) canShowBannerInBattle = GetStrStatus(value->GetStringValue());
    // The base class reads its keys before the event is raised, so listeners find both sets of
    // values applied.
    CloudRemoteConfig::UpdateGameParams();
    EventUpdateParam.Invoke();
}

void GameRemoteConfig::GetConfigLevel(const std::string& text) {
    // Starting again from the table keeps old overrides from piling up: a level that the new text
    // leaves out returns to its table values. Without a table the list is empty and no id can
    // match.
    listConfigLevel.clear();
    if (ConfigDataManager::configShowNpcOnMatch) listConfigLevel = ConfigDataManager::configShowNpcOnMatch->records;
    if (Trim(text).empty()) return;

    // The override in progress and the list entry it belongs to; it is written there once "indexAI" is read.
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t entry = kNone;
    ConfigShowNpcOnMatchRecord pending;
    bool placed = false;
    auto skip = [&](const std::string& field, const char* why) {
        engine::Log::Warning("remote configuration: config_level: '", field, "' ", why, "; skipped");
    };
    // For "id:3,scaleDMG_Easy:0.8,indexAI:1" the id copies entry 3 into pending, 0.8 changes only
    // that copy, and "indexAI" sets placed and writes the copy back. Without the last field the
    // level keeps its table values. An "id" field selects the entry; the ';' alone does not reset
    // it.
    for (const std::string& record : Split(text, ';')) {
        for (const std::string& field : Split(record, ',')) {
            if (Trim(field).empty()) continue;
            const std::vector<std::string> parts = Split(field, ':');
            size_t at = 0;
            eLevelKey key = eLevelKey::None;
            // Unknown leading pieces are passed over: "x:id:3" stops at index 1 and takes "3" as
            // the value. A field without any known key is dropped with no warning.
            for (; at < parts.size(); ++at)
                if ((key = LevelKey(parts[at])) != eLevelKey::None) break;
            if (key == eLevelKey::None) continue;
            if (at + 1 >= parts.size()) {
                skip(field, "has no value");
                continue;
            }
            const std::string& value = parts[at + 1];
            if (key == eLevelKey::Id) {
                // Cleared before the number is read, so that fields after a bad id are refused
                // instead of changing the previous level.
                entry = kNone;
                placed = false;
                const std::optional<int> id = ReadNumber<int>(value);
                if (!id) {
                    skip(field, "is not a whole number");
                    continue;
                }
                // The first entry with this id is used. Copying it whole lets the fields that the
                // text does not name keep their values.
                for (size_t i = 0; i < listConfigLevel.size(); ++i)
                    if (listConfigLevel[i].id == *id) {
                        entry = i;
                        pending = listConfigLevel[i];
                        break;
                    }
                if (entry == kNone) skip(field, "names no level");
                continue;
            }
            if (entry == kNone) {
                skip(field, "comes before a usable id");
                continue;
            }
            if (key == eLevelKey::IndexAI) {
                const std::optional<int> ai = ReadNumber<int>(value);
                if (!ai) {
                    skip(field, "is not a whole number");
                    continue;
                }
                pending.indexAI = *ai;
                placed = true;
            } else {
                const std::optional<float> scale = ReadNumber<float>(value);
                if (!scale) {
                    skip(field, "is not a number");
                    continue;
                }
                switch (key) {
                case eLevelKey::DmgEasy: pending.scaleValueEasy.scaleDMG = *scale; break;
                case eLevelKey::DmgNormal: pending.scaleValueMedium.scaleDMG = *scale; break;
                case eLevelKey::DmgHard: pending.scaleValueHard.scaleDMG = *scale; break;
                case eLevelKey::HpEasy: pending.scaleValueEasy.scaleHP = *scale; break;
                case eLevelKey::HpNormal: pending.scaleValueMedium.scaleHP = *scale; break;
                case eLevelKey::HpHard: pending.scaleValueHard.scaleHP = *scale; break;
                default: break;
                }
            }
            // Once placed is set, each further usable field writes the copy again, so in
            // "id:3,indexAI:1,scaleHP_Hard:2" the scale still arrives.
            if (placed) listConfigLevel[entry] = pending;
        }
    }
}

bool GameRemoteConfig::UpdateAdsPackData() {
    // Prices are built aside and then replace the old map whole, so packs that left the catalogue
    // disappear. With no catalogue the map is empty and the feature is unavailable; with another
    // status the earlier prices stay.
    if (statusAdsPackData == "on") {
        AdsPackAvailableDay = 0;
        AdsPackHourLimit = UnlimitedHours;
        std::map<std::string, int> prices;
        if (const ShopPackCatalogue* catalogue = ShopPackCatalogue::I())
            for (const ShopPackInfo& pack : catalogue->Packs()) prices[pack.packageName] = pack.priceAds;
        AdsPackPrice = std::move(prices);
    }
    AdsPackFeatureAvailable = AdsPackPrice && !AdsPackPrice->empty();
    // Called after the flag and the prices are set, so that whatever it reads from here is
    // current.
    if (GameData* data = GameData::I(); data && data->IsLoaded()) data->RecheckAdPack();
    return AdsPackFeatureAvailable;
}

bool GameRemoteConfig::IsAdsPackAvailable(const std::string& packName) const {
    // Presence in the map decides, not the price, so a pack priced 0 passes this test.
    if (!AdsPackFeatureAvailable || !AdsPackPrice || !AdsPackPrice->contains(packName)) return false;
    const GameData* data = GameData::I();
    return data && data->IsLoaded() && data->IsAdsPromoRunning();
}

engine::Json GameRemoteConfig::GetData() { return engine::Json::object(); }

// Nothing is taken from the block; it is parsed only so that damaged data is logged.
void GameRemoteConfig::SetData(const std::string& data) {
    if (data.empty()) return;
    engine::Json parsed;
    std::string error;
    if (!engine::ParseJson(data, parsed, &error) || !parsed.is_object())
        engine::Log::Error("remote configuration data cannot be read (", error.empty() ? "not an object" : error, ")");
}

void GameRemoteConfig::OnAllDataLoaded() {
    // Only an empty list is filled, so overrides applied before loading finished are not lost.
    if (listConfigLevel.empty() && ConfigDataManager::configShowNpcOnMatch)
        listConfigLevel = ConfigDataManager::configShowNpcOnMatch->records;
    UpdateAdsPackData();
}

void GameRemoteConfig::RegisterSaveData() { KFramework::SaveGameManager::I().RegisterMandatoryData(SaveKey, this); }

KF_REGISTER_COMPONENT(GameRemoteConfig)

KF_REGISTER_RESET(GameRemoteConfig::ResetForTests)
