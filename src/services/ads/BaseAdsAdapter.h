#pragma once
// The ad adapter's part that needs no ad network: the unit lists built from the configuration asset, the
// preload routines that keep one ad of each kind loaded (download time-out on scaled game time, growing
// retry delays), the per-kind load states, the callbacks of the ad being shown and the full-screen guard with
// its 1.5 s tail on real time. MediationAdsAdapter fills in the calls to the ad service.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/config/BaseAdapterConfig.h"
#include "services/AdsType.h"
#include "services/ads/AdStatusHandler.h"
#include "services/tracking/ParameterMap.h"

namespace KFramework::Ads {

class AdsManager;

enum class AdsLoadState { Idle = 0, Downloading = 1, Loaded = 2, Error = 3 };

class BaseAdsAdapter : public engine::Component {
public:
    static constexpr float DEFAULT_DPI = 160.0f;
    static constexpr float AdsAvailableSafeTime = 1.0f;
    static constexpr double FullScreenTailSeconds = 1.5;
    inline static const std::array<int, 4> sAdsErrorDelayTime{0, 2, 4, 6};

    inline static GameEvent<> InternalEventOnBannerAdsChanged{"InternalEventOnBannerAdsChanged"};
    inline static GameEvent<> InternalEventOnInterstitialAdsChanged{"InternalEventOnInterstitialAdsChanged"};
    inline static GameEvent<> InternalEventOnRewardAdsChanged{"InternalEventOnRewardAdsChanged"};
    inline static GameEvent<> InternalEventOnOfferWallChanged{"InternalEventOnOfferWallChanged"};
    static void ResetForTests();

    using ResultCallback = std::function<void(bool)>;
    using OfferWallCallback = std::function<void(const ParameterMap*)>;

    bool IsInited() const { return mInited; }

    // ---- overridable ----
    // The first argument is the configuration.
    virtual void Init(std::shared_ptr<BaseAdapterConfig> config);
    virtual void StartAdsThread();
    virtual void SetBannerPosition(BannerPosition position) { mBannerPosition = position; }
    virtual void SetBannerPosition(float x, float y);
    virtual void ShowAdsBanner() { mBannerAdVisibility = true; }
    virtual void HideAdsBanner() { mBannerAdVisibility = false; }
    virtual bool ShowAdsInterstitial(ResultCallback callback, const std::string& unitId);
    virtual bool ShowAdsReward(ResultCallback callback, const std::string& unitId);
    virtual bool ShowAdsInterstitialReward(ResultCallback callback, const std::string& unitId);
    virtual bool ShowOfferWall(const std::string& /*placement*/) { return false; }
    virtual void CheckOfferwallReward() {}
    virtual bool ShowAdAppOpen(ResultCallback callback, const std::string& unitId);
    // With an id: that unit (false when none has it); empty: any default unit of the kind, in list order.
    virtual bool IsInterstitialAdAvailable(const std::string& unitId);
    virtual bool IsRewardAdAvailable(const std::string& unitId);
    virtual bool IsInterstitialRewardAdAvailable(const std::string& unitId);
    virtual bool IsOfferWallAvailable(const std::string& unitId);
    virtual bool IsAppOpenAdAvailable(const std::string& unitId);
    virtual std::shared_ptr<AdStatusHandler> CreateAdHandler(AdsType type, const std::string& unitId);
    virtual void UpdateDownloadList();
    virtual void DownloadAd(const std::shared_ptr<AdStatusHandler>& unit);
    virtual void AdDownloadCallback(AdsType type, bool loaded, const std::string& errorCode, const std::string& errorMessage);
    virtual void AdDisplayResultCallback(AdsType type, bool displayed, const std::string& errorCode,
                                         const std::string& errorMessage);
    virtual void SetCustomUserId(const std::string& /*userId*/) {}

    // ---- full-screen guard ----
    bool FullscreenAdShowing() const;
    void FullscreenAdShowing(bool showing);

    bool IsAnyAdsDownload() const;
    std::shared_ptr<AdStatusHandler> GetCurrentDownload(AdsType type) const { return mCurrentDownloadArray[Index(type)]; }
    AdsLoadState GetCurrentAdsLoadState(AdsType type) const { return mAdsLoadStateArray[Index(type)]; }
    void ForceFreeCurrentDownload(AdsType type);
    // Both run: the stored callback first.
    void AddInterstitialCallback(ResultCallback callback);
    void AddRewardCallback(ResultCallback callback);
    void SetOfferWallCallback(OfferWallCallback callback) { mOfferWallCallback = std::move(callback); }
    void TrackAdRevenue(AdsType type, double revenue, const std::string& network, const std::string& currency);

    // ---- what tests and the bench look at ----
    const std::vector<std::shared_ptr<AdStatusHandler>>& HighPriorityList() const { return mAdHighPriorityList; }
    const std::vector<std::shared_ptr<AdStatusHandler>>& LowPriorityList() const { return mAdLowPriorityList; }
    const std::vector<std::shared_ptr<AdStatusHandler>>& DefaultList(AdsType type) const;
    std::shared_ptr<AdStatusHandler> FindUnit(const std::string& unitId) const;
    bool PreloadRunning() const { return mAdsThreadStarted; }
    // The download time-out in force (the saved remote value above 30 s, else the configuration's).
    double DownloadTimeout() const;
    BannerPosition CurrentBannerPosition() const { return mBannerPosition; }

protected:
    static size_t Index(AdsType type) { return static_cast<size_t>(type); }
    // The manager that made this adapter (its parent object's).
    AdsManager* Manager() const;
    bool Enabled(AdsType type) const;
    void Awake() override;
    engine::Routine CRSetUserId();
    engine::Routine CRLoadAds(AdsType type, float delay);
    bool AvailableIn(const std::vector<std::shared_ptr<AdStatusHandler>>& list, float safeTime);
    bool UnitAvailable(const std::string& unitId, AdsType type);
    std::shared_ptr<AdStatusHandler> PickAvailable(const std::string& unitId, AdsType type);

    bool mInited = false;
    std::shared_ptr<BaseAdapterConfig> mConfig;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    ResultCallback mInterstitialAdCallback;
    ResultCallback mRewardAdCallback;
    OfferWallCallback mOfferWallCallback;
    ResultCallback mAppOpenCallback;
    bool mAdsThreadStarted = false;
    bool mBannerAdVisibility = false;
    bool mFullScreenAdShowing = false;
    std::map<std::string, std::shared_ptr<AdStatusHandler>> mAdDownloadHandler;
    std::vector<std::shared_ptr<AdStatusHandler>> mAdHighPriorityList;
    std::vector<std::shared_ptr<AdStatusHandler>> mAdLowPriorityList;
    std::array<std::vector<std::shared_ptr<AdStatusHandler>>, 6> mDefaultAdLists;
    std::array<AdsLoadState, 6> mAdsLoadStateArray{};
    std::array<std::shared_ptr<AdStatusHandler>, 6> mCurrentDownloadArray{};
    std::shared_ptr<AdStatusHandler> mCurrentFullscreenAd;
    double mLastFullScreenAdsTime = -1.0;
};

} // namespace KFramework::Ads
