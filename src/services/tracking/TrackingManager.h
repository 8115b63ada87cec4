#pragma once
// The one door through which analytics events leave. It owns the sinks (the in-house collector when it
// starts, then the cloud analytics; the attribution service alone for limited events), holds every event
// until the cloud has given this install its id (and keeps the held events across runs under
// "trkofflineevent"), adds the two install ids to full events, turns the remote rules into attribution
// events, and offers the ad, menu, first-launch and standard cloud events.
//
// The scene carries a GameTracking (the game's events on top of this); TrackingManager::I() reaches it.
// Maps handed to TrackEvent by reference are changed in place: the ids (and the collector's "eventCount")
// are written into the caller's map.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/singleton/SingletonMono.h"
#include "services/AdsType.h"
#include "services/tracking/CustomRuleEvent.h"
#include "services/tracking/IAnalytic.h"
#include "services/tracking/OfflineEventHandler.h"
#include "services/tracking/ParameterMap.h"

class AttributionAnalytics;

class TrackingManager : public KFramework::SingletonMono<TrackingManager> {
public:
    static constexpr const char* OfflineEventKey = "trkofflineevent";
    static constexpr const char* FirstLaunchKey = "FIRST_LAUNCH";
    static constexpr const char* CloudFirstEventKey = "CloudFirstEvent";
    static constexpr const char* CurrentLevelKey = "cloud_currentlevel";
    static constexpr const char* MaxLevelKey = "cloud_maxlevel";
    static constexpr const char* CurrentModeKey = "cloud_currentmode";
    static constexpr const char* DefaultPackage = "org.kfight.game";
    // Pieces of an error text, and the most pieces sent.
    static constexpr size_t ErrorPieceLength = 95;
    static constexpr size_t MaxErrorPieces = 15;

    std::shared_ptr<KFramework::FrameworkGlobalConfig> _Config;
    const std::shared_ptr<KFramework::FrameworkGlobalConfig>& Config() const { return _Config; }

    // The full sinks in delivery order, and the attribution sink alone. Not owning.
    std::vector<IAnalytic*> Analytics;
    std::vector<IAnalytic*> LimitedAnalytics;
    std::map<std::string, std::vector<CustomRuleEvent>> attributionCustomEventList;
    std::optional<std::string> AttributionID;
    std::optional<std::string> CloudID;
    bool IsInited = false;
    bool IsTrackingReady = false;
    bool hasNewOfflineEvent = false;
    OfflineEventHandler offlineEventData;
    bool hasRequestATT = false;
    // The last rewarded request's or impression's parameters, reused by its click and skip events.
    std::optional<ParameterMap> mRewardAdsTrackingCacheData;
    inline static engine::Ref<AttributionAnalytics> attributionObject;

    // The application's version text.
    static std::string ApplicationVersion();

    // ---- overridable, in this order ----
    // The attribution developer key (setting "keys.attribution"; empty: attribution stays off).
    virtual std::string AttributionKey() const;
    // The package id (setting "ids.package").
    virtual std::string AttributionAppId() const;
    virtual void InitTracking();
    virtual void TrackAdsView(AdsType type, std::optional<ParameterMap> parameters);
    virtual void TrackAdsClick(AdsType type);
    virtual void TrackAdsReady(AdsType type, std::optional<ParameterMap> parameters);
    virtual void TrackAdsDownloadFail(AdsType type, const std::string& errorCode, const std::string& errorMessage);
    virtual void TrackAdsShowFail(AdsType type, const std::string& errorCode, const std::string& errorMessage);
    virtual void TrackAdsRewardSkip(std::optional<ParameterMap> parameters);
    virtual void TrackAdsRevenue(AdsType type, double revenue, const std::string& network, const std::string& currency);
    // "MENU" with "name" and "time", then every extra parameter.
    virtual void TrackMenuActiveTime(const std::string& menuName, float time, const ParameterMap* extra);
    virtual void CloudTutorialBegin(const ParameterMap* extra = nullptr);
    virtual void CloudTutorialComplete(const ParameterMap* extra = nullptr);
    virtual void CloudLevelUp(const std::string& character, int level, const ParameterMap* extra = nullptr);
    virtual void CloudPostScore(int character, int level, int score, const ParameterMap* extra = nullptr);
    virtual void CloudEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                          const ParameterMap* extra = nullptr);
    virtual void CloudSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                           const ParameterMap* extra = nullptr);
    virtual void CloudSelectContent(const std::string& contentType, const std::string& itemId,
                                    const ParameterMap* extra = nullptr);
    virtual void CloudLevelStart(int level, const std::string& mode, const ParameterMap* extra = nullptr);
    virtual void CloudLevelEnd(int level, const std::string& mode, bool success, const ParameterMap* extra = nullptr);
    // The remote rule list ("trk_custom_event_v2"): a JSON array of rule objects, or empty text for none.
    virtual void UpdateCustomRuleData(const std::string& json);
    // Sends "FIRST_LAUNCH" once per install; true when it did.
    virtual bool TrackFirstLaunch();
    virtual void OnAppResume(const std::string& /*conversionData*/, const std::string& /*notificationData*/) {}

    // ---- events ----
    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, ParameterMap& parameters);
    void TrackEvent(const std::string& eventName, const ParameterMap& parameters);
    // One text parameter Key = value.
    void TrackEvent(const std::string& eventName, const std::string& Key, const std::string& value);
    // Alternating names and values, all texts (a last name without a value is dropped).
    void TrackEvent(const std::string& eventName, const std::vector<std::string>& pairs);
    // To the attribution sink only; no common parameters.
    void TrackLimitedEvent(const std::string& eventName, const ParameterMap& parameters);
    void TrackLimitedEvent(const std::string& eventName);
    // Sends the attribution event of every rule watching this event that fires on these parameters.
    void TrackCustomRuleLimitedEvent(const std::string& eventName, const ParameterMap& parameters);

    // "message" = the error text in pieces of 95 characters (code points): "message", "message2", ... up to
    // "message15"; a remainder shorter than a piece is dropped; "unknown" for no text.
    static void HandleErrorMessageParam(ParameterMap& parameters, const std::string& message);

    // ---- tracking permission: this platform has no prompt ----
    void RequestATTracking(float delay);
    bool HasRequestedATT() const { return hasRequestATT; }
    bool CanRequestATTracking() const { return false; }
    int GetATState() const { return 0; }
    bool IsRequestingATT() const { return false; }

    // ---- the held queue ----
    // Stores the queue (empty text for none) when it changed since it was last stored.
    void SaveOfflineEvent();
    // The stored queue, ahead of anything held in this run before the manager started.
    void LoadOfflineEvent();

    static void ResetForTests();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The ready gate: waits for the cloud, asks its installation id, then replays the held events.
    engine::Routine CRWaitForCloudId();

private:
    // Sends `name` with `base` plus the extras (extras last, replacing equal names).
    void SendStandard(const char* name, ParameterMap base, const ParameterMap* extra);
    void Deliver(IAnalytic* sink, const std::string& eventName, ParameterMap* parameters);

    std::vector<std::unique_ptr<IAnalytic>> mOwnedSinks;
};
