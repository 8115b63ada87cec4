#pragma once
// The framework's one entry to advertising and the owner of the saved block "ads". It creates the ad
// adapter (a MediationAdsAdapter on a child "AdsAdapter"), maps placement names to ad units, answers
// availability and runs every show request under the same rules: a connection, a living adapter, no
// full-screen ad now or in the last 1.5 s of real time, and the remove-ads flag, which stops banner,
// interstitial and app-open ads but never rewarded ads. It counts watched rewarded ads, keeps the tracking
// parameters of each kind's last request for its impression event, and the offerwall credit bookkeeping.
//
// The scene object is a GameAds (which derives from it); AdsManager::I() and GameAdsManager::I() reach it.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/SingletonMono.h"
#include "services/AdsType.h"
#include "services/ads/MediationAdsAdapter.h"
#include "services/tracking/ParameterMap.h"

namespace KFramework::Ads {

// The scene's settings of the ads object (assets/Settings/GameAds.json), with the defaults that apply when
// the scene sets nothing.
struct AdsSceneSettings {
    bool AutoInit = true;
    bool AutoStartAdThread = true;
    // By AdsType: banner, interstitial, rewarded, interstitial-rewarded, offerwall, app-open.
    std::array<bool, 6> SupportAdsType{true, true, true, false, false, false};
    std::vector<std::string> OfferwallCreditNames{"Credits"};
    BannerPosition _DefaultBannerPosition = BannerPosition::Bottom;
    bool _ShowSimpleLoadingScreen = false;
    bool _UseInterstitialForRewardAd = false;
    KF_FIELDS(AdsSceneSettings, AutoInit, AutoStartAdThread, SupportAdsType, OfferwallCreditNames,
              _DefaultBannerPosition, _ShowSimpleLoadingScreen, _UseInterstitialForRewardAd)
};

class AdsManager : public SingletonMono<AdsManager>, public ISaveData {
public:
    static constexpr const char* SaveKey = "ads";
    static constexpr double OfferwallCheckSeconds = 300.0;

    struct SaveData {
        bool RemoveAds = false;
        int32_t RewardAdsViewed = 0;
        bool UseInterstitialForReward = false;
        std::map<std::string, int32_t> TotalOfferwallCreditRewarded{{"Credits", 0}};
        int32_t AdsDownloadTimeout = -1;
        KF_FIELDS(SaveData, RemoveAds, RewardAdsViewed, UseInterstitialForReward, TotalOfferwallCreditRewarded,
                  AdsDownloadTimeout)
    };

    inline static GameEvent<bool> EventOnBannerAdsChanged{"EventOnBannerAdsChanged"};
    inline static GameEvent<bool> EventOnInterstitialAdsChanged{"EventOnInterstitialAdsChanged"};
    inline static GameEvent<bool> EventOnRewardAdsChanged{"EventOnRewardAdsChanged"};
    inline static GameEvent<bool> EventOnOfferWallChanged{"EventOnOfferWallChanged"};
    inline static GameEvent<> EventOnFullScreenAdsShown{"EventOnFullScreenAdsShown"};
    static void ResetForTests();

    // ---- scene settings ----
    std::shared_ptr<FrameworkGlobalConfig> _Config;
    bool AutoInit = true;
    bool AutoStartAdThread = true;
    std::array<bool, 6> SupportAdsType{true, true, true, false, false, false};
    std::vector<std::string> OfferwallCreditNames{"Credits"};
    BannerPosition _DefaultBannerPosition = BannerPosition::Bottom;
    bool _ShowSimpleLoadingScreen = false;
    bool _UseInterstitialForRewardAd = false;

    void ApplySceneSettings(const AdsSceneSettings& settings);
    // Reads the settings asset; a file that does not read is one error (file and JSON path), defaults kept.
    bool LoadSceneSettings(const std::string& resourcePath);

    // ---- saved block ----
    engine::Json GetData() override;
    // Empty text: a new block (written at the next save). A text that does not read as the record throws,
    // so the save manager keeps it aside and tries its other copies.
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;
    const SaveData* Data() const { return mSaveData.get(); }

    // The configuration with the settings' keys and ids over its Android record (keys.ads.MediationSDKKey,
    // ids.ads.<field>); null without one.
    std::shared_ptr<BaseAdapterConfig> CurrentConfig() const;

    void Init();
    bool Inited() const { return mInited; }
    void UpdateAdThread();
    bool IsAdapterInited() const;
    MediationAdsAdapter* Adapter() const { return mAdapter.Get(); }

    virtual bool IsAdsRemoved() const { return mSaveData && mSaveData->RemoveAds; }
    void PurchaseRemoveAds();
    void SetBannerPosition(BannerPosition position);
    void SetBannerPosition(float x, float y);
    virtual void ShowBanner();
    virtual void HideBanner();

    virtual bool IsInterstitialAvailabie(const std::string& placement = {});
    bool ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, const std::string& placement = {});
    virtual bool IsRewardAvailable(const std::optional<std::string>& location, const std::string& placement = {},
                                   bool rewardAdOnly = false);
    bool ShowRewardVideo(std::function<void(bool)> callback, const std::string& location, const std::string& itemType,
                         const std::string& placement = {}, bool rewardAdOnly = false);
    virtual bool IsInterstitialRewardAvailable(const std::optional<std::string>& location, const std::string& placement = {},
                                               bool rewardAdOnly = false);
    bool ShowInterstitialRewardVideo(std::function<void(bool)> callback, const std::string& location,
                                     const std::string& itemType, const std::string& placement = {});
    virtual bool IsOfferWallAvailable(const std::optional<std::string>& location, const std::string& placement = {});
    void ShowOfferWall(const std::string& location, const std::string& placement = {});
    void CheckOfferwallReward();
    virtual bool IsAppOpenAvailabie(const std::string& placement = {}) const;
    bool ShowAppOpen(std::function<void(bool)> callback, const std::string& reason, const std::string& placement = {});

    int GetRewardAdsViewNumber() const { return mSaveData ? mSaveData->RewardAdsViewed : 0; }
    bool IsFullscreenAdShowing() const;
    int GetAdsDownloadTimeout() const { return mSaveData ? mSaveData->AdsDownloadTimeout : -1; }
    bool IsAdEnabled(AdsType type) const;
    void SetUseInterstitialForReward(bool value);
    void SetAdsDownloadTimeout(int seconds);

    virtual void OnRewardAdsViewed(bool watched);
    virtual void OnAdsShowSuccess(AdsType type);
    virtual bool IsSafeState() const { return true; }
    virtual void HandleOfferwallReward();
    // Tracks and empties every listed credit.
    void ConsumeAllOfferwallCredit();
    virtual engine::Routine CRAutoCheckOfferwallReward();

    // The placement map of a kind (none for the banner), and the last show parameters of a kind.
    const std::map<std::string, std::string>& PlacementMap(AdsType type) const;
    const ParameterMap& LastShowData(AdsType type) const { return mLastAdsShowData[static_cast<size_t>(type)]; }

protected:
    // The configuration's tester check, then Init when AutoInit is set.
    void Start() override;

private:
    void EnsureData();
    // The unit of a placement, or empty for the kind's default units.
    std::string UnitFor(AdsType type, const std::string& placement) const;
    bool ShowFullScreen(AdsType type, std::function<void(bool)> callback, const std::string& reason,
                        const std::string& placement);
    void OnOfferwallCredit(const ParameterMap* credit);
    engine::Routine CRWaitAndStartAdThread();

    engine::Ref<MediationAdsAdapter> mAdapter;
    bool mInited = false;
    std::array<std::map<std::string, std::string>, 6> mPlacements;
    std::array<ParameterMap, 6> mLastAdsShowData;
    std::unique_ptr<SaveData> mSaveData;
    std::vector<int> mAdapterListeners;
};

} // namespace KFramework::Ads
