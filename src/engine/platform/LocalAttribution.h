#pragma once
// The desktop attribution service. It starts only with a developer key and an app id; the install's user id
// is a UUID kept in the preferences; events, cross-promotion impressions and clicks go to the local
// analytics log tagged "attribution". A click opens the store page the setting "store.page_url" names, with
// "{app_id}" and "{campaign}" filled in (percent-encoded); without that setting no page is opened.
#include <memory>
#include <string>

#include "engine/platform/Attribution.h"

namespace engine {

class AnalyticsLog;
class Preferences;
class Settings;

class LocalAttribution : public Attribution {
public:
    static constexpr const char* kUserIdKey = "attribution_user_id";

    LocalAttribution(std::shared_ptr<const Settings> settings, std::shared_ptr<Preferences> preferences,
                     std::shared_ptr<AnalyticsLog> log);

    bool Start(const std::string& developerKey, const std::string& appId, AttributionReceiver receiver) override;
    void StartTracking() override {}
    bool Started() const override { return mStarted; }
    std::string UserId() const override { return mStarted ? mUserId : std::string(); }
    void SendEvent(const std::string& name, const AttributionParameters& parameters) override;
    void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                      const AttributionParameters& parameters) override;
    void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                               const AttributionParameters& parameters) override;

    // The store page for an app id and campaign from the template; empty without a template.
    static std::string StorePage(const std::string& pageTemplate, const std::string& appId, const std::string& campaign);
    static std::string PercentEncode(const std::string& text);

private:
    void Write(const std::string& name, const AttributionParameters& parameters, const std::string& appId = {},
               const std::string& campaign = {});

    std::shared_ptr<const Settings> mSettings;
    std::shared_ptr<Preferences> mPreferences;
    std::shared_ptr<AnalyticsLog> mLog;
    AttributionReceiver mReceiver;
    std::string mUserId;
    bool mStarted = false;
};

} // namespace engine
