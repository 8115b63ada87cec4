/*
 * Records attribution calls in memory so tests can inspect them. Start must succeed first: until
 * then, events, impressions and store clicks are dropped and conversion data is not delivered.
 */
#include "engine/platform/Attribution.h"

#include "engine/core/MainThreadDispatcher.h"

namespace engine {

bool RecordingAttribution::Start(const std::string& developerKey, const std::string& appId,
                                 AttributionReceiver receiver) {
    // Counted before the check, so refused starts show up in the total too.
    ++starts;
    if (developerKey.empty() || appId.empty()) return false;
    mStarted = true;
    startedKey = developerKey;
    startedAppId = appId;
    mReceiver = std::move(receiver);
    return true;
}

void RecordingAttribution::SendEvent(const std::string& name, const AttributionParameters& parameters) {
    if (mStarted) calls.push_back({"event", name, "", parameters});
}

void RecordingAttribution::RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                                        const AttributionParameters& parameters) {
    if (mStarted) calls.push_back({"impression", appId, campaign, parameters});
}

void RecordingAttribution::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                                 const AttributionParameters& parameters) {
    if (!mStarted) return;
    calls.push_back({"open_store", appId, campaign, parameters});
    if (storeLink.empty() || !mReceiver.onStoreLink) return;
    // The job owns copies of the callback and link, so it does not depend on this object still
    // existing, and changing storeLink later does not alter an answer already queued.
    MainThreadDispatcher::Enqueue([callback = mReceiver.onStoreLink, link = storeLink] { callback(link); });
}

void RecordingAttribution::SendConversionData(const AttributionParameters& data) {
    // Unlike the store link, this calls the receiver directly, before returning to the caller.
    if (mStarted && mReceiver.onConversionData) mReceiver.onConversionData(data);
}

std::vector<std::string> RecordingAttribution::EventNames() const {
    std::vector<std::string> names;
    for (const Call& c : calls)
        if (c.what == "event") names.push_back(c.name);
    return names;
}

} // namespace engine
