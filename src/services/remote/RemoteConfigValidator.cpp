/*
 * Compares an object of remote keys with a table of names and value kinds and adds at most one
 * message for each key. Check judges the plain kinds itself and hands texts that hold JSON arrays
 * to CheckListText, which reads the items into the game's own types. The validator registered at
 * the end feeds it the defaults file. Problems are collected in the caller's list, so one bad key
 * does not hide the next.
 */
#include "services/remote/RemoteConfigValidator.h"

#include <charconv>

#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/platform/PlatformServices.h"
#include "services/promo/PromoData.h"
#include "services/tracking/CustomRuleEvent.h"

namespace {

enum class eKind { Switch, Boolean, Integer, Text, RuleList, PromoList };

struct KeyKind {
    const char* key;
    eKind kind;
};

// A new key read through GetValue needs a row here, or Check reports it as unknown.
constexpr KeyKind kKeys[] = {
    {"new_rule_show_ads_inter", eKind::Switch}, {"new_rule_change_difficult", eKind::Switch},
    {"config_level", eKind::Text},              {"Option_Fight", eKind::Switch},
    {"Banner_ingame", eKind::Switch},           {"ads_interstitial_for_reward", eKind::Boolean},
    {"trk_custom_event_v2", eKind::RuleList},   {"ads_download_timeout", eKind::Integer},
    {"kcross_promo", eKind::PromoList},
};

// The value is discarded; only a complete parse within long long counts. "12" passes, while "", "
// 12" and "12.5" do not.
bool WholeNumber(const std::string& text) {
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// A text holding a JSON array (or nothing); its items must be objects whose members are texts.
std::string CheckListText(const std::string& text, bool rules) {
    // An empty result means no problem, and an empty text is accepted as an empty list. The first
    // bad item ends the check, with items counted from 0.
    if (text.empty()) return {};
    engine::Json list;
    std::string error;
    if (!engine::ParseJson(text, list, &error, false)) return "the text is not JSON (" + error + ")";
    if (!list.is_array()) return std::string("the text must hold a JSON array, got ") + engine::JsonTypeName(list);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "item " + std::to_string(i) + ": ";
        if (!list[i].is_object()) return at + "expected an object, got " + engine::JsonTypeName(list[i]);
        if (rules) {
            CustomRuleEvent rule;
            if (!engine::FromJson(list[i], rule, &error)) return at + error;
            // A rule can have well-formed fields and still fail to build, so both steps are
            // tested.
            if (!rule.Build()) return at + "the rule cannot be used";
        } else {
            PromoData promo;
            if (!engine::FromJson(list[i], promo, &error)) return at + error;
        }
    }
    return {};
}

} // namespace

void RemoteConfigValidator::Check(const engine::Json& values, const std::string& file, std::vector<std::string>& errors) {
    if (!values.is_object()) {
        errors.push_back(file + ": $: expected an object of remote keys, got " + engine::JsonTypeName(values));
        return;
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string where = file + ": $." + it.key() + ": ";
        const KeyKind* known = nullptr;
        for (const KeyKind& k : kKeys)
            if (it.key() == k.key) known = &k;
        if (!known) {
            errors.push_back(where + "not a remote key the game reads");
            continue;
        }
        const engine::Json& v = *it;
        std::string problem;
        switch (known->kind) {
        // Any text is allowed, because GetStrStatus reads everything except "on" and "true" as
        // off.
        case eKind::Switch:
            if (!v.is_boolean() && !v.is_string()) problem = "expected true, false or a text (\"on\" or \"true\" is on)";
            break;
        // Stricter than a switch: the text "1" passes, but the number 1 and the text "on" do not.
        case eKind::Boolean:
            if (!v.is_boolean() && !(v.is_string() && (v == "true" || v == "false" || v == "1" || v == "0")))
                problem = "expected true or false";
            break;
        // Both 30 and "30" pass; 1.5 fails in either form.
        case eKind::Integer:
            if (!v.is_number_integer() && !(v.is_string() && WholeNumber(v.get<std::string>())))
                problem = "expected a whole number";
            break;
        case eKind::Text:
            if (!v.is_string()) problem = "expected a text";
            break;
        case eKind::RuleList:
        case eKind::PromoList:
            // The array must be written inside a text, as the game reads these keys with
            // GetStringValue; a bare JSON array is refused.
            if (!v.is_string()) problem = "expected a text holding a JSON array";
            else problem = CheckListText(v.get<std::string>(), known->kind == eKind::RuleList);
            break;
        }
        // The message ends with the offending value, as in "$.ads_download_timeout: expected a
        // whole number, got true" after the file name.
        if (!problem.empty()) errors.push_back(where + problem + ", got " + engine::DumpJson(v));
    }
}

KF_REGISTER_VALIDATOR("remote configuration", [](std::vector<std::string>& errors) {
    const std::string path = engine::PlatformServices::kRemoteConfigDefaults;
    auto json = engine::Resources::LoadJson(path, errors);
    // Without a loaded document there is nothing to check; LoadJson was given the same error list.
    if (json) RemoteConfigValidator::Check(*json, engine::Resources::FilePath(path), errors);
})
