/*
 * Keeps an install's user id and records attribution events in a local log instead of sending
 * them. Start must succeed first: until then events, impressions and clicks are dropped. A click
 * is logged, then turned into a store link from a template, and the link reaches the receiver
 * through the main-thread queue.
 */
#include "engine/platform/LocalAttribution.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/data/Json.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"

namespace engine {

LocalAttribution::LocalAttribution(std::shared_ptr<const Settings> settings, std::shared_ptr<Preferences> preferences,
                                   std::shared_ptr<AnalyticsLog> log)
    : mSettings(std::move(settings)), mPreferences(std::move(preferences)), mLog(std::move(log)) {}

bool LocalAttribution::Start(const std::string& developerKey, const std::string& appId, AttributionReceiver receiver) {
    // A repeated Start reports success but keeps the first receiver and user id; its arguments are
    // not looked at.
    if (mStarted) return true;
    if (developerKey.empty() || appId.empty()) return false;
    mReceiver = std::move(receiver);
    if (mPreferences) {
        mUserId = mPreferences->GetString(kUserIdKey);
        // Covers the first run, where nothing is stored, as well as a stored value that is not a
        // UUID. If saving fails, the new id is still used for this run.
        if (!DeviceId::IsUuid(mUserId)) {
            mUserId = DeviceId::NewUuidV4();
            mPreferences->SetString(kUserIdKey, mUserId);
            if (!mPreferences->Save()) Log::Error("attribution: the user id could not be saved");
        }
    } else {
        // Without preferences the id lasts only as long as this object.
        mUserId = DeviceId::NewUuidV4();
    }
    mStarted = true;
    return true;
}

void LocalAttribution::Write(const std::string& name, const AttributionParameters& parameters, const std::string& appId,
                             const std::string& campaign) {
    // With no settings object logging stays on; with no log there is nothing to write to.
    if (!mLog || (mSettings && !mSettings->GetBool("tracking.local_log", true))) return;
    Json fields = Json::object();
    fields["name"] = name;
    if (!appId.empty()) fields["app_id"] = appId;
    if (!campaign.empty()) fields["campaign"] = campaign;
    Json params = Json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    fields["params"] = std::move(params);
    mLog->Append("attribution", fields);
}

void LocalAttribution::SendEvent(const std::string& name, const AttributionParameters& parameters) {
    if (mStarted) Write(name, parameters);
}

void LocalAttribution::RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                                    const AttributionParameters& parameters) {
    if (mStarted) Write("cross_promotion_impression", parameters, appId, campaign);
}

std::string LocalAttribution::PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: bytes above 127 would otherwise be negative and index outside the
    // hex table.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space is 0x20, which gives %20.
            // Multi-byte UTF-8 characters are encoded byte by byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string LocalAttribution::StorePage(const std::string& pageTemplate, const std::string& appId,
                                        const std::string& campaign) {
    if (pageTemplate.empty()) return {};
    std::string out = pageTemplate;
    auto fill = [&out](const std::string& slot, const std::string& value) {
        // The search resumes after the inserted text, so a value is not scanned for its own slot
        // and the loop ends. With the value 42 placed at position 5, the next search starts at 7.
        for (size_t at = out.find(slot); at != std::string::npos; at = out.find(slot, at + value.size()))
            out.replace(at, slot.size(), value);
    };
    fill("{app_id}", PercentEncode(appId));
    // The app id is already in the text, but encoding turned its braces into %7B and %7D, so it
    // cannot be mistaken for this slot.
    fill("{campaign}", PercentEncode(campaign));
    return out;
}

void LocalAttribution::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                             const AttributionParameters& parameters) {
    if (!mStarted) return;
    // Logged before the link is worked out, so the click is recorded even when no page can be
    // opened.
    Write("cross_promotion_click", parameters, appId, campaign);
    const std::string link = StorePage(mSettings ? mSettings->GetString("store.page_url") : std::string(), appId, campaign);
    if (link.empty()) {
        Log::Info("attribution: no store page is set; the click opens nothing");
        return;
    }
    if (!mReceiver.onStoreLink) return;
    // The task holds its own copies of the callback and link, so it does not depend on this object
    // still existing when it runs.
    MainThreadDispatcher::Enqueue([callback = mReceiver.onStoreLink, link] { callback(link); });
}

} // namespace engine
