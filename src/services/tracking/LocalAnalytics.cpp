/*
 * Queues events and posts them in order from one coroutine on the host. Init has to pass its
 * checks before TrackEvent accepts anything; it then starts CRPostEventThread. TrackEvent appends
 * to the back of currentStack, while the routine sends the front and removes it only after a
 * success. mInitSuccess is the switch both sides share: when the routine gives up it clears the
 * flag, and later events are dropped.
 */
#include "services/tracking/LocalAnalytics.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "framework/util/Utility.h"
#include "services/tracking/TrackingManager.h"

bool LocalAnalytics::InsideNetwork(const std::vector<std::string>& addresses, const std::string& prefix) {
    if (prefix.empty()) return false;
    for (const std::string& address : addresses)
        if (address.rfind(prefix, 0) == 0) return true;
    return false;
}

void LocalAnalytics::Init(const std::vector<std::string>&) {
    const engine::Settings& settings = engine::PlatformServices::GetSettings();
    ServerPrefix = settings.GetString("tracking.collector_prefix");
    ServerPostLink = settings.Endpoint("collector");
    if (ServerPrefix.empty() || ServerPostLink.empty() || !mHost) return;
    if (!InsideNetwork(KFramework::Utility::GetLocalIPAddress(), ServerPrefix)) return;
    currentStack.clear();
    mInitSuccess = true;
    mHost->StartCoroutine(CRPostEventThread());
}

void LocalAnalytics::TrackEvent(const std::string& name, ParameterMap& parameters) {
    if (!mInitSuccess) return;
    // The number is written into the map shared by the sinks, so those called after this one see
    // eventCount too. Counting starts at 0, and the queue keeps its own copy of the map.
    parameters.Set("eventCount", eventCount);
    ++eventCount;
    currentStack.push_back({name, parameters});
}

void LocalAnalytics::TrackEvent(const std::string& name) {
    ParameterMap parameters;
    // Going through the full form gives even a bare event its eventCount.
    TrackEvent(name, parameters);
}

engine::Json LocalAnalytics::BuildPost(const std::string& bundleId, const std::string& appVersion,
                                       const std::string& idfa, const LocalEventData& event) {
    engine::Json post = engine::Json::object();
    post["bundleId"] = bundleId;
    post["appVersion"] = appVersion;
    post["idfa"] = idfa;
    post["eventName"] = event.name;
    if (!event.data.Empty()) {
        engine::Json params = engine::Json::object();
        for (const auto& [key, value] : event.data) {
            switch (value.Type()) {
            case eValueType::STRING: params[key] = *value.Get<std::string>(); break;
            case eValueType::FLOAT: params[key] = engine::FloatForJson(*value.Get<float>()); break;
            case eValueType::DOUBLE: params[key] = *value.Get<double>(); break;
            case eValueType::DECIMAL: params[key] = value.Get<Decimal>()->ToDouble(); break;
            case eValueType::INT: params[key] = *value.Get<int32_t>(); break;
            case eValueType::LONG: params[key] = *value.Get<int64_t>(); break;
            }
        }
        post["params"] = std::move(params);
    }
    return post;
}

engine::Routine LocalAnalytics::CRPostEventThread() {
    // This platform has no advertising id: the device's own id stands in.
    std::string idfa = KFramework::Utility::GetAndroidAdvertiserId();
    if (idfa.empty()) idfa = KFramework::Utility::GetUDID();
    // The host is known only as a component; if it is not a tracking manager, the default package
    // serves as the bundle id.
    auto* manager = dynamic_cast<TrackingManager*>(mHost);
    const std::string bundleId = manager ? manager->AttributionAppId() : std::string(TrackingManager::DefaultPackage);
    const std::string appVersion = TrackingManager::ApplicationVersion();
    double timeout = engine::PlatformServices::GetSettings().GetFloat("tracking.collector_timeout_seconds", DefaultTimeoutSeconds);
    // A zero or negative setting falls back to 10 seconds, so every post has a usable limit.
    if (timeout <= 0.0) timeout = DefaultTimeoutSeconds;
    int errors = 0;
    for (;;) {
        // Sleeping here hands control back while the queue is empty; without it the loop would
        // never yield. An event queued meanwhile can wait about a second.
        if (currentStack.empty()) {
            co_await engine::WaitRealSeconds(1.0);
            continue;
        }
        // Built from the front without removing it, so a failed post finds the same event there
        // again.
        const engine::Json post = BuildPost(bundleId, appVersion, idfa, currentStack.front());
        // Shared with the callback, so a late answer still has valid memory to write to if the
        // routine is already gone.
        auto result = std::make_shared<engine::HttpResponse>();
        auto done = std::make_shared<bool>(false);
        engine::PlatformServices::GetHttp().PostJson(
            ServerPostLink, post,
            [result, done](const engine::HttpResponse& response) {
                *result = response;
                *done = true;
            },
            timeout);
        // The plain pointer stays valid through the wait because the routine's own done keeps the
        // flag alive.
        const bool* finished = done.get();
        co_await engine::WaitUntil([finished] { return *finished; });
        if (result->status >= 200 && result->status <= 299 && result->error.empty()) {
            // Any success resets the count, so nine failures, one success and nine more do not
            // reach the limit.
            errors = 0;
            // Checked again because the queue is public and Init clears it, so it may have been
            // emptied during the wait.
            if (!currentStack.empty()) currentStack.pop_front();
            // A backlog goes out at no more than one post per frame.
            co_await engine::NextFrame();
            continue;
        }
        if (++errors >= MaxFailures) {
            engine::Log::Warning("tracking: the collector failed ", MaxFailures, " times in a row and is off for this run");
            // With the flag off TrackEvent adds nothing more, so the queue cannot grow once no
            // routine is left to empty it.
            mInitSuccess = false;
            currentStack.clear();
            co_return;
        }
        co_await engine::WaitRealSeconds(1.0);
    }
}
