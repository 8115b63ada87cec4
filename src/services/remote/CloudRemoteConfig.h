#pragma once
// The remote-configuration fetcher: once the cloud services have started it hands them the defaults, then
// fetches at most once per 12 hours (the first fetch of a run does not wait) and again at every resume when
// the spacing allows. A successful fetch is activated and applied in a later frame (through the main-thread
// queue); a failed one is reported as "REMOTE_CONFIG_FAIL" and spaced by its reason. It reads the framework's
// keys: "ads_interstitial_for_reward", "trk_custom_event_v2" (with the first-update report),
// "ads_download_timeout" and "kcross_promo". GameRemoteConfig adds the game's keys.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "services/remote/RemoteConfigDataHelper.h"

class CloudRemoteConfig : public engine::Component {
public:
    static constexpr int LoadSuccessCooldownTime = 43200;
    static constexpr int ErrorRetrySeconds = 300;

    bool mInited = false;
    bool mIsLoading = false;
    // Seconds from year 1 (Utility::GetCurrentTimeSecond) that the spacing counts from.
    double mLastLoadTime = -999999999.0;

    // ---- overridable, in this order ----
    virtual void SetupDefaultConfig(std::map<std::string, std::string>& /*defaults*/) {}
    virtual void UpdateGameParams();

    void Init();
    // The value when it comes from the server; none otherwise (the key is then not read at all).
    std::optional<RemoteConfigDataHelper> GetValue(const std::string& key) const;
    // True when a fetch started.
    bool FetchDataAsync();
    void FetchComplete();

    // A switch is on when its text, lower-cased, is "on" or "true".
    static bool GetStrStatus(const std::string& text);

protected:
    void Start() override;
    // A resume fetches again when the spacing allows.
    void OnApplicationPause(bool paused) override;

private:
    // Activates what was fetched, then applies it in a later frame.
    void ActivateAndApply(bool countsAsLoad);
    void ApplyQueued();
};
