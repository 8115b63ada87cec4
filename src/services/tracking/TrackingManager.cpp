/*
 * Sends game events to the analytics sinks, holding them back until the cloud has answered with an
 * installation id. InitTracking sets up the sinks and loads the stored queue; CRWaitForCloudId
 * later sets IsTrackingReady and replays what was held. Until then TrackEvent and
 * TrackLimitedEvent only append to offlineEventData, which SaveOfflineEvent writes to the
 * preferences. Full events go to Analytics and limited ones to LimitedAnalytics, and a full event
 * can set off limited ones through the custom rules. The ad, menu and level methods build a name
 * and a map and end in those calls.
 */
#include "services/tracking/TrackingManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/platform/CloudServices.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "framework/ProcessState.h"
#include "framework/ui/CanvasManager.h"
#include "services/remote/CloudInstance.h"
#include "services/tracking/AttributionAnalytics.h"
#include "services/tracking/CloudAnalytics.h"
#include "services/tracking/LocalAnalytics.h"

#ifndef KF_APP_VERSION
// Used when the build defines no version; ApplicationVersion returns it and the "newUserVersion"
// user property carries it.
#define KF_APP_VERSION "0.0"
#endif

namespace {

using engine::CloudNames;

KF_REGISTER_RESET([] { TrackingManager::attributionObject.Reset(); })

// Every tracked menu reports its front time when it closes ("MENU").
[[maybe_unused]] const bool kTracksMenus = (KFramework::CanvasManager::AddTrackedMenuPoppedListener(
                                                [](const std::string& menu, float seconds) {
                                                    // The manager is looked up at the time of the call,
                                                    // because this listener is registered during static
                                                    // initialisation, before Start has run.
                                                    TrackingManager::I()->TrackMenuActiveTime(menu, seconds, nullptr);
                                                }),
                                            true);

engine::Preferences& Prefs() { return engine::PlatformServices::GetPreferences(); }

std::string Lower(std::string text) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The text cut into code points (a byte that does not start a valid sequence counts as one).
std::vector<std::string> CodePoints(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 0xE2 >> 4 is 0xE, so three bytes. A
        // stray continuation byte such as 0x80 matches no pattern and counts as one.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text falls back to one byte, which also keeps the
        // loop below inside the text.
        if (i + n > text.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        // The pieces joined in order give back the input byte for byte, even where it is not valid
        // UTF-8.
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

void TrackingManager::ResetForTests() {
    KFramework::SingletonMono<TrackingManager>::ResetForTests();
    // This member is static, so it outlives the instance and has to be reset separately.
    attributionObject.Reset();
}

std::string TrackingManager::ApplicationVersion() { return KF_APP_VERSION; }

std::string TrackingManager::AttributionKey() const {
    return engine::PlatformServices::GetSettings().GetString("keys.attribution");
}

std::string TrackingManager::AttributionAppId() const {
    return engine::PlatformServices::GetSettings().GetString("ids.package", DefaultPackage);
}

// ---- start-up -------------------------------------------------------------------------------------------

void TrackingManager::Start() {
    if (_Config) _Config->CheckTester();
    AttributionID.reset();
    CloudID.reset();
    try {
        InitTracking();
    } catch (const std::exception& e) {
        engine::Log::Error("tracking: start-up failed: ", e.what());
    }
}

// Builds the sinks, then the held queue, then starts the wait for the cloud id. Analytics and
// LimitedAnalytics hold plain pointers, while mOwnedSinks owns the local and cloud sinks, so the
// pointer lists are emptied before their owners.
void TrackingManager::InitTracking() {
    Analytics.clear();
    LimitedAnalytics.clear();
    mOwnedSinks.clear();

    engine::GameObject* holder = engine::GameObject::Create("AttributionObject", GetGameObject());
    AttributionAnalytics* attribution = holder->AddComponent<AttributionAnalytics>();
    attributionObject = attribution;
    // The attribution sink is a component of its own child object, so it is not put in
    // mOwnedSinks. It joins only the limited list, whether or not its Init succeeds.
    LimitedAnalytics.push_back(attribution);
    attribution->Init({AttributionKey(), AttributionAppId()});
    // Without a successful Init there is no id, and TrackEvent then leaves out "attribution_id".
    if (attribution->InitSuccess()) AttributionID = attribution->UDID();
    else AttributionID.reset();

    auto collector = std::make_unique<LocalAnalytics>(this);
    collector->Init({});
    // The local sink takes part only if its Init succeeded; otherwise it is destroyed at the end
    // of this method.
    if (collector->InitSuccess()) {
        Analytics.push_back(collector.get());
        mOwnedSinks.push_back(std::move(collector));
    }

    auto cloud = std::make_unique<CloudAnalytics>();
    // The plain pointer is taken before the move below, after which cloud is null. Unlike the
    // local sink, this one is listed without a success check.
    Analytics.push_back(cloud.get());
    cloud->Init({});
    mOwnedSinks.push_back(std::move(cloud));

    // From here events are queued until CRWaitForCloudId has an id, also when tracking is started
    // again.
    IsTrackingReady = false;
    // The stored queue must be loaded before the two calls below. The coroutine replays and then
    // overwrites it, and TrackFirstLaunch saves it, so running either first could replace the
    // older stored events with this run's alone.
    LoadOfflineEvent();
    IsInited = true;
    StartCoroutine(CRWaitForCloudId());
    TrackFirstLaunch();
}

// Drops the plain pointers before the sinks they point to. The attribution sink is not destroyed
// here, as it belongs to its game object.
void TrackingManager::OnDestroy() {
    Analytics.clear();
    LimitedAnalytics.clear();
    mOwnedSinks.clear();
}

// Waits for the cloud, asks for the installation id, then opens tracking and replays the queue.
// Without an id it ends early: IsTrackingReady stays false and later events keep going into the
// queue.
engine::Routine TrackingManager::CRWaitForCloudId() {
    co_await engine::WaitUntil([] { return CloudInstance::HasInstance(); });
    struct Answer {
        bool done = false;
        std::optional<std::string> id;
    };
    // The answer is shared with the callback, so a reply that comes after this coroutine has gone
    // still writes to live memory.
    auto answer = std::make_shared<Answer>();
    engine::PlatformServices::GetCloud().GetInstallationId([answer](std::optional<std::string> id) {
        answer->id = std::move(id);
        answer->done = true;
    });
    // A plain pointer is enough for the wait, because answer stays in the coroutine's frame and
    // keeps the object alive.
    const Answer* waiting = answer.get();
    co_await engine::WaitUntil([waiting] { return waiting->done; });
    if (!answer->id || answer->id->empty()) {
        engine::Log::Warning("tracking: the cloud gave no installation id; events stay held for a later run");
        co_return;
    }
    // Set before the replay so that the held full events also get "trk_cloud_id".
    CloudID = *answer->id;
    if (!IsTrackingReady) {
        // Must be set before the replay, or TrackEvent and TrackLimitedEvent would put the events
        // straight back into the queue.
        IsTrackingReady = true;
        std::vector<OfflineEvent> held = std::move(offlineEventData.events);
        offlineEventData.events.clear();
        for (const OfflineEvent& e : held) {
            // Rebuilt as a local map, since TrackEvent adds the ids to the map it is given. The
            // custom rules also run now and not when the event was held, so they use the rules in
            // force at the replay.
            ParameterMap parameters = e.GetParams();
            if (e.normal) TrackEvent(e.eName, parameters);
            else TrackLimitedEvent(e.eName, parameters);
        }
        // Stored at once: a run that ends before its next pause would send them all again.
        hasNewOfflineEvent = true;
        SaveOfflineEvent();
    }
    const int firstEvents = Prefs().GetInt(CloudFirstEventKey, 0);
    // Bit 0 marks the user properties as set, so they are sent once per stored preferences. The
    // other bits are kept: a stored 4 becomes 5.
    if ((firstEvents & 1) == 0) {
        engine::CloudServices& cloud = engine::PlatformServices::GetCloud();
        cloud.SetUserProperty("userType", "Free");
        cloud.SetUserProperty("newUserVersion", ApplicationVersion());
        Prefs().SetInt(CloudFirstEventKey, firstEvents | 1);
    }
}

// ---- events ---------------------------------------------------------------------------------------------

void TrackingManager::Deliver(IAnalytic* sink, const std::string& eventName, ParameterMap* parameters) {
    try {
        if (parameters) sink->TrackEvent(eventName, *parameters);
        else sink->TrackEvent(eventName);
    } catch (const std::exception& e) {
        engine::Log::Error("tracking: a sink failed on ", eventName, ": ", e.what());
    } catch (...) {
        engine::Log::Error("tracking: a sink failed on ", eventName);
    }
}

void TrackingManager::TrackEvent(const std::string& eventName) {
    ParameterMap parameters;
    TrackEvent(eventName, parameters);
}

void TrackingManager::TrackEvent(const std::string& eventName, const ParameterMap& parameters) {
    // The copy takes the ids, so the caller's map stays as it was. Being non-const, it also
    // selects the overload below and not this one again.
    ParameterMap copy = parameters;
    TrackEvent(eventName, copy);
}

// Either holds the event or sends it to the full sinks. When it sends, the caller's map gains the
// ids, which the ad methods then keep in their cached copy.
void TrackingManager::TrackEvent(const std::string& eventName, ParameterMap& parameters) {
    if (!IsTrackingReady) {
        // Held without the ids and without running the custom rules; both happen when the queue is
        // replayed through this method.
        offlineEventData.AddEvent(true, eventName, &parameters);
        hasNewOfflineEvent = true;
        return;
    }
    // Runs before the ids are added, so the rules see just the parameters the event came with.
    TrackCustomRuleLimitedEvent(eventName, parameters);
    if (AttributionID && !AttributionID->empty()) parameters.Set("attribution_id", *AttributionID);
    if (CloudID && !CloudID->empty()) parameters.Set("trk_cloud_id", *CloudID);
    // The loop runs over a copy, so a change to Analytics during delivery does not invalidate it.
    const std::vector<IAnalytic*> sinks = Analytics;
    for (IAnalytic* sink : sinks) Deliver(sink, eventName, &parameters);
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& Key, const std::string& value) {
    ParameterMap parameters{{Key, value}};
    TrackEvent(eventName, parameters);
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::vector<std::string>& pairs) {
    ParameterMap parameters;
    // Names and values alternate, and a last name without a value is ignored: {"a", "1", "b"}
    // sends only a = 1. Writing i + 1 < size avoids the wrap that size - 1 would give for an empty
    // list.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) parameters.Set(pairs[i], pairs[i + 1]);
    TrackEvent(eventName, parameters);
}

// Sends to the limited sinks or holds the event with normal = false, which brings it back here at
// the replay. Unlike TrackEvent it adds no ids and runs no custom rules, so a rule's event cannot
// set off further rules.
void TrackingManager::TrackLimitedEvent(const std::string& eventName, const ParameterMap& parameters) {
    if (!IsTrackingReady) {
        offlineEventData.AddEvent(false, eventName, &parameters);
        hasNewOfflineEvent = true;
        return;
    }
    const std::vector<IAnalytic*> sinks = LimitedAnalytics;
    for (IAnalytic* sink : sinks) {
        // Deliver takes a map it may change, so each sink gets a fresh copy and the caller's map
        // stays untouched.
        ParameterMap copy = parameters;
        Deliver(sink, eventName, &copy);
    }
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
    if (!IsTrackingReady) {
        // Held with no parameters. The replay goes through the overload with a map, so the sinks
        // then get an empty map and not the call without one.
        offlineEventData.AddEvent(false, eventName, nullptr);
        hasNewOfflineEvent = true;
        return;
    }
    const std::vector<IAnalytic*> sinks = LimitedAnalytics;
    for (IAnalytic* sink : sinks) Deliver(sink, eventName, nullptr);
}

// Looks up the rules for this event name and sends a limited event, without parameters, for each
// rule that returns a name. Several rules can fire for one event.
void TrackingManager::TrackCustomRuleLimitedEvent(const std::string& eventName, const ParameterMap& parameters) {
    auto it = attributionCustomEventList.find(eventName);
    if (it == attributionCustomEventList.end()) return;
    // Copied so that replacing the rules while an event is being delivered cannot invalidate the
    // loop.
    const std::vector<CustomRuleEvent> rules = it->second;
    for (const CustomRuleEvent& rule : rules)
        if (std::optional<std::string> name = rule.ProcessEvent(parameters)) TrackLimitedEvent(*name);
}

// Replaces the whole rule table. An empty text or one that is not a JSON array leaves no rules,
// while a single bad entry is logged and skipped and the others still apply. The new table is
// built aside and put in place at the end.
void TrackingManager::UpdateCustomRuleData(const std::string& json) {
    std::map<std::string, std::vector<CustomRuleEvent>> rules;
    if (!json.empty()) {
        engine::Json list;
        std::string error;
        if (!engine::ParseJson(json, list, &error, false) || !list.is_array()) {
            engine::Log::Error("tracking: the custom rules are not a JSON array of rules (",
                               error.empty() ? std::string("got ") + engine::JsonTypeName(list) : error, "); none apply");
            attributionCustomEventList.clear();
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            // Declared inside the loop so that fields missing from one entry do not keep the
            // values of the entry before.
            CustomRuleEvent rule;
            const std::string where = "trk_custom_event_v2: $[" + std::to_string(i) + "]";
            if (!list[i].is_object()) {
                engine::Log::Error("tracking: ", where, ": expected a rule object, got ", engine::JsonTypeName(list[i]));
                continue;
            }
            if (!engine::FromJson(list[i], rule, &error)) {
                engine::Log::Error("tracking: ", where, ": ", error);
                continue;
            }
            // Grouped by event name, the key TrackCustomRuleLimitedEvent looks up; rules for the
            // same event keep their order in the array. The key is read before push_back moves the
            // rule.
            if (rule.Build()) rules[rule.eventName].push_back(std::move(rule));
            else engine::Log::Warning("tracking: ", where, ": the rule cannot be used and is skipped");
        }
    }
    attributionCustomEventList = std::move(rules);
}

// Stores an error message under "message", or split over "message", "message2" and so on when it
// is too long. Lengths count code points, so a split does not cut through a multi-byte character.
void TrackingManager::HandleErrorMessageParam(ParameterMap& parameters, const std::string& message) {
    if (message.empty()) {
        parameters.Set("message", "unknown");
        return;
    }
    const std::vector<std::string> points = CodePoints(message);
    if (points.size() <= ErrorPieceLength) {
        parameters.Set("message", message);
        return;
    }
    // The division rounds down, so only full pieces are made and the inner loop stays within
    // points. Two and a half pieces of text give two parameters if MaxErrorPieces allows, and the
    // half is not sent.
    const size_t pieces = std::min(points.size() / ErrorPieceLength, MaxErrorPieces);
    for (size_t p = 0; p < pieces; ++p) {
        std::string piece;
        for (size_t k = p * ErrorPieceLength; k < (p + 1) * ErrorPieceLength; ++k) piece += points[k];
        parameters.Set(p == 0 ? std::string("message") : "message" + std::to_string(p + 1), piece);
    }
}

// ---- ad events ------------------------------------------------------------------------------------------

void TrackingManager::TrackAdsReady(AdsType type, std::optional<ParameterMap> parameters) {
    std::string name;
    switch (type) {
    case AdsType::Banner: name = "ADS_BANNER_REQUEST"; break;
    case AdsType::Interstitial: name = "ADS_INTERSTITIAL_REQUEST"; break;
    case AdsType::RewardedVideo: name = "ADS_REWARD_REQUEST"; break;
    case AdsType::InterstitialRewardedVideo: name = "ADS_REWARD_INTERSTITIAL_REQUEST"; break;
    case AdsType::OfferWall: name = "ADS_OFFERWALL_REQUEST"; break;
    default: name = "ADS_" + AdsTypeUpperName(type) + "_REQUEST"; break;
    }
    ParameterMap map = parameters.value_or(ParameterMap{});
    TrackEvent(name, map);
    // Cached after TrackEvent, so the copy includes any ids added there.
    if (type == AdsType::RewardedVideo) mRewardAdsTrackingCacheData = parameters ? std::optional(map) : std::nullopt;
}

// Reports an impression and starts the cache afresh. A view of any type drops the old data, and
// only the two rewarded types with parameters fill it again, for the click or skip that follows.
void TrackingManager::TrackAdsView(AdsType type, std::optional<ParameterMap> parameters) {
    mRewardAdsTrackingCacheData.reset();
    std::string name;
    const char* limited = nullptr;
    bool cache = false;
    switch (type) {
    case AdsType::Banner: name = "ADS_BANNER_IMPRESSION"; break;
    case AdsType::Interstitial:
        name = "ADS_INTERSTITIAL_IMPRESSION";
        limited = "trk_ad_view_interstitial";
        break;
    case AdsType::RewardedVideo:
        name = "ADS_REWARD_IMPRESSION";
        limited = "trk_ad_view_rewarded";
        cache = true;
        break;
    case AdsType::InterstitialRewardedVideo:
        name = "ADS_REWARD_INTERSTITIAL_IMPRESSION";
        limited = "trk_ad_view_rewarded";
        cache = true;
        break;
    case AdsType::OfferWall: name = "ADS_OFFERWALL_IMPRESSION"; break;
    default: name = "ADS_" + AdsTypeUpperName(type) + "_IMPRESSION"; break;
    }
    ParameterMap map = parameters.value_or(ParameterMap{});
    TrackEvent(name, map);
    if (cache && parameters) mRewardAdsTrackingCacheData = map;
    if (limited) TrackLimitedEvent(limited);
}

// Reports a click, with the parameters cached by the last request or view for the rewarded types.
// Clicking does not clear the cache, so a second click sends the same data.
void TrackingManager::TrackAdsClick(AdsType type) {
    std::string name;
    ParameterMap map;
    switch (type) {
    case AdsType::Banner: name = "ADS_BANNER_CLICK"; break;
    case AdsType::Interstitial:
        // Cached data means a rewarded ad came last, so the click is counted as a rewarded
        // interstitial. After a plain interstitial view the cache is empty and the normal name is
        // used.
        if (mRewardAdsTrackingCacheData) {
            name = "ADS_REWARD_INTERSTITIAL_CLICK";
            map = *mRewardAdsTrackingCacheData;
        } else {
            name = "ADS_INTERSTITIAL_CLICK";
        }
        break;
    case AdsType::RewardedVideo:
        name = "ADS_REWARD_CLICK";
        map = mRewardAdsTrackingCacheData.value_or(ParameterMap{});
        break;
    case AdsType::InterstitialRewardedVideo:
        name = "ADS_REWARD_INTERSTITIAL_CLICK";
        map = mRewardAdsTrackingCacheData.value_or(ParameterMap{});
        break;
    default: name = "ADS_" + AdsTypeUpperName(type) + "_CLICK"; break;
    }
    TrackEvent(name, map);
    // Sent for every ad type, with the type as a parameter and not in the event name.
    TrackLimitedEvent("af_ad_click", ParameterMap{{"af_adrev_ad_type", AdsTypeName(type)}});
}

namespace {
// Returns null for a type without a fixed name. Callers must test for that before making a string,
// and then build the name from AdsTypeUpperName.
const char* FailName(AdsType type, bool load) {
    switch (type) {
    case AdsType::Banner: return load ? "ADS_BANNER_LOADFAIL" : "ADS_BANNER_SHOWFAIL";
    case AdsType::Interstitial: return load ? "ADS_INTERSTITIAL_LOADFAIL" : "ADS_INTERSTITIAL_SHOWFAIL";
    case AdsType::RewardedVideo: return load ? "ADS_REWARD_LOADFAIL" : "ADS_REWARD_SHOWFAIL";
    case AdsType::InterstitialRewardedVideo:
        return load ? "ADS_REWARD_INTERSTITIAL_LOADFAIL" : "ADS_REWARD_INTERSTITIAL_SHOWFAIL";
    case AdsType::OfferWall: return load ? "ADS_OFFERWALL_LOADFAIL" : "ADS_OFFERWALL_SHOWFAIL";
    default: return nullptr;
    }
}
} // namespace

void TrackingManager::TrackAdsDownloadFail(AdsType type, const std::string& errorCode, const std::string& errorMessage) {
    ParameterMap map{{"error", errorCode.empty() ? std::string("unknown") : errorCode}};
    HandleErrorMessageParam(map, errorMessage);
    const char* name = FailName(type, true);
    TrackEvent(name ? std::string(name) : "ADS_" + AdsTypeUpperName(type) + "_LOADFAIL", map);
}

void TrackingManager::TrackAdsShowFail(AdsType type, const std::string& errorCode, const std::string& errorMessage) {
    ParameterMap map{{"error", errorCode.empty() ? std::string("unknown") : errorCode}};
    HandleErrorMessageParam(map, errorMessage);
    const char* name = FailName(type, false);
    TrackEvent(name ? std::string(name) : "ADS_" + AdsTypeUpperName(type) + "_SHOWFAIL", map);
}

void TrackingManager::TrackAdsRewardSkip(std::optional<ParameterMap> parameters) {
    ParameterMap map = parameters.value_or(ParameterMap{});
    // Merge replaces equal names, so the cached ad data wins over the caller's parameters here.
    if (mRewardAdsTrackingCacheData) map.Merge(*mRewardAdsTrackingCacheData);
    TrackEvent("ADS_REWARD_SKIP", map);
}

// Reports one payment as two events. The per-type event leaves out an empty network or currency;
// "ad_revenue_sdk" always has a currency and adds the level and mode last stored by
// CloudLevelStart. A revenue of 0.02 with no currency gives a first event without one and a second
// with "USD".
void TrackingManager::TrackAdsRevenue(AdsType type, double revenue, const std::string& network,
                                      const std::string& currency) {
    ParameterMap value{{"value", revenue}};
    if (!network.empty()) value.Set("network", network);
    if (!currency.empty()) value.Set("currency", currency);
    TrackEvent("ADS_" + AdsTypeUpperName(type) + "_ADVALUE", value);

    const engine::Preferences& prefs = Prefs();
    ParameterMap sdk{{"ad_format", Lower(AdsTypeName(type))},
                     {CloudNames::ParameterValue, revenue},
                     {CloudNames::ParameterCurrency, currency.empty() ? std::string("USD") : currency},
                     {CloudNames::ParameterLevel, prefs.GetInt(CurrentLevelKey, 0)},
                     {"level_mode", prefs.GetString(CurrentModeKey, "unknown")}};
    TrackEvent("ad_revenue_sdk", sdk);
}

// ---- menu, first launch and the standard events ---------------------------------------------------------

void TrackingManager::TrackMenuActiveTime(const std::string& menuName, float time, const ParameterMap* extra) {
    SendStandard("MENU", ParameterMap{{"name", menuName}, {"time", time}}, extra);
}

// Returns true only in the run that records the first launch. InitTracking calls it while tracking
// is not ready, so the event goes into the held queue and is sent at the replay.
bool TrackingManager::TrackFirstLaunch() {
    engine::Preferences& prefs = Prefs();
    if (prefs.GetInt(FirstLaunchKey, 0) != 0) return false;
    TrackEvent("FIRST_LAUNCH");
    prefs.SetInt(FirstLaunchKey, 1);
    // The mark and the held event are written together: the mark alone would lose the event.
    hasNewOfflineEvent = true;
    SaveOfflineEvent();
    return true;
}

// The extra parameters are merged over the standard ones and win on equal names: a base level of 3
// with an extra level of 5 sends 5, still in the first one's position.
void TrackingManager::SendStandard(const char* name, ParameterMap base, const ParameterMap* extra) {
    if (extra) base.Merge(*extra);
    TrackEvent(name, base);
}

void TrackingManager::CloudTutorialBegin(const ParameterMap* extra) {
    SendStandard(CloudNames::EventTutorialBegin, {}, extra);
}

void TrackingManager::CloudTutorialComplete(const ParameterMap* extra) {
    SendStandard(CloudNames::EventTutorialComplete, {}, extra);
}

void TrackingManager::CloudLevelUp(const std::string& character, int level, const ParameterMap* extra) {
    SendStandard(CloudNames::EventLevelUp, {{CloudNames::ParameterCharacter, character}, {CloudNames::ParameterLevel, level}},
                 extra);
}

void TrackingManager::CloudPostScore(int character, int level, int score, const ParameterMap* extra) {
    SendStandard(CloudNames::EventPostScore,
                 {{CloudNames::ParameterCharacter, character}, {CloudNames::ParameterLevel, level}, {CloudNames::ParameterScore, score}},
                 extra);
}

void TrackingManager::CloudEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                               const ParameterMap* extra) {
    ParameterMap map{{CloudNames::ParameterVirtualCurrencyName, type}, {CloudNames::ParameterValue, amount}, {"reason", reason}};
    if (extra) map.Merge(*extra);
    // Filled in after the merge, so a "max_level" given by the caller is kept and the stored
    // maximum is only the fallback.
    if (!map.Contains("max_level")) map.Set("max_level", Prefs().GetInt(MaxLevelKey, 0));
    TrackEvent(CloudNames::EventEarnVirtualCurrency, map);
}

// Works like CloudEarnVirtualCurrency, except that the reason is sent under the item name
// parameter and not as "reason".
void TrackingManager::CloudSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                                const ParameterMap* extra) {
    ParameterMap map{{CloudNames::ParameterVirtualCurrencyName, type},
                     {CloudNames::ParameterValue, amount},
                     {CloudNames::ParameterItemName, reason}};
    if (extra) map.Merge(*extra);
    if (!map.Contains("max_level")) map.Set("max_level", Prefs().GetInt(MaxLevelKey, 0));
    TrackEvent(CloudNames::EventSpendVirtualCurrency, map);
}

void TrackingManager::CloudSelectContent(const std::string& contentType, const std::string& itemId,
                                         const ParameterMap* extra) {
    SendStandard(CloudNames::EventSelectContent,
                 {{CloudNames::ParameterContentType, contentType}, {CloudNames::ParameterItemId, itemId}}, extra);
}

// Besides sending the event, stores the level and mode that TrackAdsRevenue reads and the maximum
// that the currency events read. The arguments are stored, even where extra replaced them in the
// event.
void TrackingManager::CloudLevelStart(int level, const std::string& mode, const ParameterMap* extra) {
    SendStandard(CloudNames::EventLevelStart, {{CloudNames::ParameterLevel, level}, {"level_mode", mode}}, extra);
    engine::Preferences& prefs = Prefs();
    prefs.SetInt(CurrentLevelKey, level);
    // The maximum only rises: starting level 3 after reaching 7 keeps 7.
    prefs.SetInt(MaxLevelKey, std::max(level, prefs.GetInt(MaxLevelKey, 0)));
    prefs.SetString(CurrentModeKey, mode);
}

void TrackingManager::CloudLevelEnd(int level, const std::string& mode, bool success, const ParameterMap* extra) {
    SendStandard(CloudNames::EventLevelEnd,
                 {{CloudNames::ParameterLevel, level}, {"level_mode", mode}, {CloudNames::ParameterSuccess, success ? "True" : "False"}},
                 extra);
}

void TrackingManager::RequestATTracking(float /*delay*/) { hasRequestATT = true; }

// ---- the held queue ---------------------------------------------------------------------------------------

void TrackingManager::SaveOfflineEvent() {
    if (!hasNewOfflineEvent) return;
    hasNewOfflineEvent = false;
    engine::Preferences& prefs = Prefs();
    // An empty queue is stored as an empty text, which LoadOfflineEvent takes as nothing held.
    prefs.SetString(OfflineEventKey, offlineEventData.events.empty() ? std::string() : offlineEventData.ToText());
    if (!prefs.Save()) engine::Log::Error("tracking: the held events could not be stored");
}

// Puts the stored events in front of those already held in this run. Add keeps the limit, so 50
// stored and 3 new events lose the 3 oldest stored ones.
void TrackingManager::LoadOfflineEvent() {
    const std::string text = Prefs().GetString(OfflineEventKey);
    if (text.empty()) return;
    OfflineEventHandler stored;
    std::string error;
    if (!OfflineEventHandler::FromText(text, stored, &error)) {
        engine::Log::Error("tracking: the held events (", OfflineEventKey, ") cannot be read: ", error,
                           "; starting with none");
        // Leaves offlineEventData as it is, so events already held in this run are not lost with
        // the unreadable text.
        return;
    }
    // Events held in this run before the start come after the stored ones, which are older.
    for (OfflineEvent& e : offlineEventData.events) stored.Add(std::move(e));
    offlineEventData = std::move(stored);
}

// Passes the change to the full and the limited sinks, then stores the queue. This happens on
// pause and on resume alike, but SaveOfflineEvent does nothing when no event was added.
void TrackingManager::OnApplicationPause(bool paused) {
    std::vector<IAnalytic*> sinks = Analytics;
    sinks.insert(sinks.end(), LimitedAnalytics.begin(), LimitedAnalytics.end());
    for (IAnalytic* sink : sinks) {
        // Caught for each sink, so a standard exception from one does not keep the others from
        // being told or the queue from being stored.
        try {
            sink->ApplicationOnPause(paused);
        } catch (const std::exception& e) {
            engine::Log::Error("tracking: a sink failed at pause: ", e.what());
        }
    }
    SaveOfflineEvent();
}

// The desktop raises no pause when it quits, so the queue is stored here too.
void TrackingManager::OnApplicationQuit() { SaveOfflineEvent(); }

KF_REGISTER_COMPONENT(TrackingManager)
