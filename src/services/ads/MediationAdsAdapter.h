#pragma once
// The ad adapter over the engine's ad-mediation service (StandInAdService on the desktop). It starts the
// service, turns the base's loads into service loads, shows ads, guards interstitial, rewarded and app-open
// displays with a time-out (7 s of real time and more than 90 frames), gives a rewarded ad 1 s of grace for
// a late reward, silences the game while an interstitial or rewarded ad plays, and reports every result to
// the base and to tracking. It has no interstitial-rewarded ads and no offerwall.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/AdMediation.h"
#include "services/ads/BaseAdsAdapter.h"

namespace KFramework::Ads {

class MediationAdsAdapter : public BaseAdsAdapter {
public:
    static constexpr int TimeoutHalfSeconds = 14;
    static constexpr int TimeoutFrames = 90;
    static constexpr double LateRewardSeconds = 1.0;
    static constexpr double LateRewardStep = 0.03;

    std::shared_ptr<BaseAdapterConfig> Config() const { return mConfig; }

    void Init(std::shared_ptr<BaseAdapterConfig> config) override;
    void SetBannerPosition(BannerPosition position) override;
    void SetBannerPosition(float x, float y) override;
    void ShowAdsBanner() override;
    void HideAdsBanner() override;
    bool ShowAdsInterstitial(ResultCallback callback, const std::string& unitId) override;
    bool ShowAdsReward(ResultCallback callback, const std::string& unitId) override;
    bool ShowAdAppOpen(ResultCallback callback, const std::string& unitId) override;
    std::shared_ptr<AdStatusHandler> CreateAdHandler(AdsType type, const std::string& unitId) override;
    void DownloadAd(const std::shared_ptr<AdStatusHandler>& unit) override;
    void SetCustomUserId(const std::string& userId) override;
    void SetMute(bool muted);

    // The density factor (dpi / 160), or none while the density is unknown.
    static std::optional<float> DensityFactor();
    static engine::AdBannerPosition MapPosition(BannerPosition position);
    static AdsType TypeOf(engine::AdFormat format);
    static std::optional<engine::AdFormat> FormatOf(AdsType type);

private:
    bool BeginShow(AdsType type, ResultCallback& stored, ResultCallback callback, const std::string& unitId);
    engine::Routine CRDisplayTimeout(AdsType type, int64_t shownFrame);
    engine::Routine CRDelayRewardCheck();
    void RestartTimeout(AdsType type);
    void StopTimeout(AdsType type);
    void ForgetCurrentUnit();

    void OnLoaded(AdsType type, const std::string& unit);
    void OnLoadFailed(AdsType type, const std::string& unit, const engine::AdError& error);
    void OnDisplayed(AdsType type);
    void OnDisplayFailed(AdsType type, const std::optional<engine::AdError>& error, const std::optional<engine::AdInfo>& info);
    void OnHidden(AdsType type);
    void OnReward();

    bool mIsMuted = false;
    engine::RoutineHandle mAdsInterstitialTimeoutThread;
    bool mHaveRewarded = false;
    engine::RoutineHandle mDelayRewardCheckThread;
    engine::RoutineHandle mAdsRewardTimeoutThread;
    engine::RoutineHandle mAdsAppOpenTimeoutThread;
};

} // namespace KFramework::Ads
