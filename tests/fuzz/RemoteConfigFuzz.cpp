// The remote configuration's answer: any JSON gives its values as texts (a non-object is one error), each
// value reads as a switch, a whole number and a number, and the keys the game parses further (the custom
// analytics rules, the promotion list, the per-level opponent overrides) take any text without failing hard.
#include "data/tables/ConfigDataManager.h"
#include "data/tables/TableAssets.h"
#include "engine/platform/LocalCloudServices.h"
#include "framework/util/JsonHelper.h"
#include "services/promo/PromoData.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/remote/RemoteConfigValidator.h"
#include "services/tracking/CustomRuleEvent.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CustomRules(const std::string& text) {
    engine::Json list;
    if (!engine::ParseJson(text, list, nullptr, false) || !list.is_array()) return;
    for (const engine::Json& item : list) {
        CustomRuleEvent rule;
        if (!item.is_object() || !engine::FromJson(item, rule)) continue;
        if (rule.Build()) (void)rule.ProcessEvent(ParameterMap{});
    }
}

void PromoList(const std::string& text) {
    try {
        for (const PromoData& d : KFramework::JsonHelper::getJsonArray<PromoData>(text)) (void)d.VideoSize();
    } catch (const std::exception&) {
        // The game reports the list as unreadable and shows no promotions.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const bool levels = [] {
        std::string error;
        ConfigDataManager::configShowNpcOnMatch = TableAssets::Load<ConfigShowNpcOnMatch>("DataTable/ConfigShowNpcOnMatch", &error);
        if (!ConfigDataManager::configShowNpcOnMatch) fuzz::Fail("the level table does not load", error);
        return true;
    }();
    (void)levels;
    static GameRemoteConfig config;

    engine::Json json;
    if (!engine::ParseJson(fuzz::Text(data, size), json)) return 0;
    std::vector<std::string> errors;
    const auto values = engine::LocalCloudServices::ValuesAsText(json, "fuzz.json", errors);
    if (!json.is_object() && errors.size() != 1) fuzz::Fail("an answer that is no object is not one error");
    RemoteConfigValidator::Check(json, "fuzz.json", errors);
    for (const auto& [key, text] : values) {
        const engine::CloudValue value{text, engine::eCloudValueSource::RemoteValue};
        (void)value.BooleanValue();
        (void)value.LongValue();
        (void)value.DoubleValue();
        (void)CloudRemoteConfig::GetStrStatus(text);
        if (key == "trk_custom_event_v2") CustomRules(text);
        else if (key == "kcross_promo") PromoList(text);
        else if (key == "config_level") config.GetConfigLevel(text);
    }
    return 0;
}
