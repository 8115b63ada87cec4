/*
 * Carries remote values from start-up to the managers that use them. Start waits on CloudInstance,
 * Init installs the defaults, FetchDataAsync asks the service, FetchComplete sorts the outcome,
 * and ActivateAndApply queues UpdateGameParams. mInited holds fetching back until the defaults are
 * in, mIsLoading allows one fetch at a time, and mLastLoadTime carries the spacing. The
 * asynchronous steps hold an engine::Ref and look the component up again, so an answer that comes
 * after it is gone does nothing.
 */
#include "services/remote/CloudRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "framework/time/DateTime.h"
#include "framework/util/Utility.h"
#include "services/AdsManager.h"
#include "services/promo/KPromoManager.h"
#include "services/remote/CloudInstance.h"
#include "services/tracking/TrackingManager.h"

namespace {

// The scene's existing object of that kind; never makes one.
template <class T> T* Existing() {
    // A valid singleton is preferred to a scene search. Null comes back when there is no engine or
    // no such object, so callers test the result.
    if (T::IsInstanceValid()) return T::I();
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->FindObjectOfType<T>() : nullptr;
}

// Puts a service time on the same scale as mLastLoadTime; 10,000,000 ticks make one second.
double SecondsFromYearOne(int64_t unixMicros) {
    const DateTime t = DateTime::FromUnixMicros(unixMicros);
    return static_cast<double>(t.Ticks()) / 1e7;
}

} // namespace

bool CloudRemoteConfig::GetStrStatus(const std::string& text) {
    std::string lower = text;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values.
    // Spaces are not trimmed, so "ON" is on but " on" is off.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "on" || lower == "true";
}

void CloudRemoteConfig::Start() {
    engine::Ref<CloudRemoteConfig> self(this);
    CloudInstance::ChecAndTryInit([self] {
        if (CloudRemoteConfig* config = self.Get()) config->Init();
    });
}

void CloudRemoteConfig::Init() {
    std::map<std::string, std::string> defaults;
    SetupDefaultConfig(defaults);
    engine::Ref<CloudRemoteConfig> self(this);
    engine::PlatformServices::GetCloud().SetDefaults(std::move(defaults), [self] {
        if (CloudRemoteConfig* config = self.Get()) {
            config->mInited = true;
            config->FetchDataAsync();
        }
    });
}

bool CloudRemoteConfig::FetchDataAsync() {
    if (!mInited || mIsLoading) return false;
    // The starting value gives -999999999 + 43200 = -999956799, which is below the current time,
    // so the first fetch passes.
    if (KFramework::Utility::GetCurrentTimeSecond() < mLastLoadTime + LoadSuccessCooldownTime) return false;
    // Set before Fetch, so that an answer delivered inside the call would still clear the flag
    // afterwards.
    mIsLoading = true;
    engine::Ref<CloudRemoteConfig> self(this);
    engine::PlatformServices::GetCloud().Fetch([self] {
        if (CloudRemoteConfig* config = self.Get()) config->FetchComplete();
    });
    return true;
}

void CloudRemoteConfig::FetchComplete() {
    engine::CloudServices& cloud = engine::PlatformServices::GetCloud();
    const engine::CloudFetchInfo info = cloud.Info();
    const double now = KFramework::Utility::GetCurrentTimeSecond();
    switch (info.lastFetchStatus) {
    case engine::eCloudFetchStatus::Success: ActivateAndApply(true); return;
    case engine::eCloudFetchStatus::Failure:
        if (TrackingManager* tracking = Existing<TrackingManager>())
            tracking->TrackEvent("REMOTE_CONFIG_FAIL", "reason",
                                 engine::CloudFetchFailureReasonName(info.lastFetchFailureReason));
        // The cooldown is subtracted because FetchDataAsync adds it back. After an Error at second
        // 1000000 the stored time is 1000000 + 300 - 43200 = 957100, and the next fetch may start
        // at 1000300. A throttled fetch may be repeated at the throttle's end. Other reasons leave
        // the spacing as it was.
        if (info.lastFetchFailureReason == engine::eCloudFetchFailureReason::Throttled)
            mLastLoadTime = SecondsFromYearOne(info.throttledEndTimeUnixMicros) - LoadSuccessCooldownTime;
        else if (info.lastFetchFailureReason == engine::eCloudFetchFailureReason::Error)
            mLastLoadTime = now + ErrorRetrySeconds - LoadSuccessCooldownTime;
        mIsLoading = false;
        // A service with a fallback source hands it over once; it is applied like a fetched update.
        if (cloud.TakeFallback()) ActivateAndApply(false);
        return;
    case engine::eCloudFetchStatus::Pending:
        mLastLoadTime = now + ErrorRetrySeconds;
        mIsLoading = false;
        return;
    }
}

void CloudRemoteConfig::ActivateAndApply(bool countsAsLoad) {
    engine::Ref<CloudRemoteConfig> self(this);
    engine::PlatformServices::GetCloud().Activate([self, countsAsLoad](bool) {
        CloudRemoteConfig* config = self.Get();
        if (!config) return;
        // A fallback comes with countsAsLoad false, so the retry time that FetchComplete has just
        // set stays in force.
        if (countsAsLoad) {
            config->mIsLoading = false;
            config->mLastLoadTime = KFramework::Utility::GetCurrentTimeSecond();
        }
        engine::MainThreadDispatcher::Enqueue([self] {
            if (CloudRemoteConfig* c = self.Get()) c->ApplyQueued();
        });
    });
}

void CloudRemoteConfig::ApplyQueued() {
    try {
        // The call is virtual, so it runs the override of a derived class first. An exception ends
        // this update with a log entry; values applied before it stay applied.
        UpdateGameParams();
    } catch (const std::exception& e) {
        engine::Log::Error("remote configuration: applying the update failed: ", e.what());
    }
}

std::optional<RemoteConfigDataHelper> CloudRemoteConfig::GetValue(const std::string& key) const {
    engine::CloudValue value = engine::PlatformServices::GetCloud().GetValue(key);
    // A default counts as absent here, so the caller leaves its current setting alone.
    if (value.source != engine::eCloudValueSource::RemoteValue) return std::nullopt;
    return RemoteConfigDataHelper(std::move(value));
}

void CloudRemoteConfig::UpdateGameParams() {
    using KFramework::Ads::AdsManager;
    if (auto value = GetValue("ads_interstitial_for_reward"))
        if (AdsManager* ads = Existing<AdsManager>()) ads->SetUseInterstitialForReward(value->GetBooleanValue());
    if (TrackingManager* tracking = Existing<TrackingManager>()) {
        if (auto value = GetValue("trk_custom_event_v2")) tracking->UpdateCustomRuleData(value->GetStringValue());
        engine::Preferences& prefs = engine::PlatformServices::GetPreferences();
        // Setting the bit with OR keeps the other one: a stored 1 sends the event and becomes 3,
        // and the next update finds bit 2 set and sends nothing. Without a TrackingManager the bit
        // stays clear, and the report waits for a later update.
        const int firstEvents = prefs.GetInt(CloudInstance::CloudFirstEventKey, 0);
        if ((firstEvents & 2) == 0) {
            tracking->TrackEvent("FIRST_LAUNCH_CLOUD");
            prefs.SetInt(CloudInstance::CloudFirstEventKey, firstEvents | 2);
        }
    }
    if (auto value = GetValue("ads_download_timeout"))
        if (AdsManager* ads = Existing<AdsManager>()) {
            // Limited while still 64 bits wide, so 3000000000 becomes 2147483647 instead of
            // changing its value in the cast to int.
            const int64_t seconds = std::clamp<int64_t>(value->GetLongValue(), std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max());
            ads->SetAdsDownloadTimeout(static_cast<int>(seconds));
        }
    if (auto value = GetValue("kcross_promo"))
        if (KPromoManager* promo = Existing<KPromoManager>()) promo->OnReceivePromoData(value->GetStringValue());
}

void CloudRemoteConfig::OnApplicationPause(bool paused) {
    if (!paused) FetchDataAsync();
}
