/*
 * Links the attribution service with tracking. Init hands over the callbacks and starts the
 * service, and mInitSuccess then opens the way for events and the user id. Conversion data is
 * stored in the preferences, where GetConversionData reads it, and also goes directly to the
 * TrackingManager.
 */
#include "services/tracking/AttributionAnalytics.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "services/tracking/TrackingManager.h"

void AttributionAnalytics::Init(const std::vector<std::string>& args) {
    // The order is key, then app id. If either is missing or empty, the service is not started and
    // events are dropped.
    const std::string key = args.size() > 0 ? args[0] : std::string();
    const std::string appId = args.size() > 1 ? args[1] : std::string();
    if (key.empty() || appId.empty()) return;
    // Filled before Start, which takes it over. The callbacks capture nothing, so they do not
    // depend on this component's lifetime.
    engine::AttributionReceiver receiver;
    receiver.onConversionData = [](const engine::AttributionParameters& data) {
        engine::Json json = engine::Json::object();
        for (const auto& [name, value] : data) json[name] = value;
        const std::string text = engine::DumpJson(json);
        // Stored before the manager is looked for, so the data is kept even when there is none.
        engine::PlatformServices::GetPreferences().SetString(ConversionDataKey, text);
        if (TrackingManager::IsInstanceValid()) TrackingManager::I()->OnAppResume(text, {});
    };
    receiver.onStoreLink = [](const std::string& link) {
        std::string error;
        if (!engine::PlatformServices::GetUrlOpener().Open(link, &error))
            engine::Log::Error("attribution: the store page could not be opened: ", error);
    };
    engine::Attribution& service = engine::PlatformServices::GetAttribution();
    // A refused start leaves mInitSuccess false, and later calls do nothing.
    if (!service.Start(key, appId, std::move(receiver))) return;
    service.StartTracking();
    mInitSuccess = true;
}

std::optional<std::string> AttributionAnalytics::UDID() const {
    if (!mInitSuccess) return std::nullopt;
    std::string id = engine::PlatformServices::GetAttribution().UserId();
    // An empty id becomes no value, so callers have a single case to test.
    return id.empty() ? std::nullopt : std::optional<std::string>(id);
}

void AttributionAnalytics::TrackEvent(const std::string& name, ParameterMap& parameters) {
    if (!mInitSuccess) return;
    engine::AttributionParameters texts;
    // The service takes texts, so each value is converted into a new list and the caller's map
    // stays unchanged.
    for (const auto& [key, value] : parameters) texts.emplace_back(key, value.Text());
    engine::PlatformServices::GetAttribution().SendEvent(name, texts);
}

void AttributionAnalytics::TrackEvent(const std::string& name) {
    if (!mInitSuccess) return;
    engine::PlatformServices::GetAttribution().SendEvent(name, {});
}

std::string AttributionAnalytics::GetConversionData() {
    return engine::PlatformServices::GetPreferences().GetString(ConversionDataKey);
}

KF_REGISTER_COMPONENT(AttributionAnalytics)
