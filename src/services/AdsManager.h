#pragma once
// The framework's entry to advertising and the owner of the saved block "ads". This is the part the
// framework and the player record rely on: the block, the remove-ads flag, the settings asset and the
// availability questions (no ad is ever ready until the ad adapter is built on top of it).
#include <map>
#include <memory>
#include <string>

#include "engine/data/Reflect.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/SingletonMono.h"

namespace KFramework::Ads {

class AdsManager : public SingletonMono<AdsManager>, public ISaveData {
public:
    static constexpr const char* SaveKey = "ads";

    struct SaveData {
        bool RemoveAds = false;
        int32_t RewardAdsViewed = 0;
        bool UseInterstitialForReward = false;
        std::map<std::string, int32_t> TotalOfferwallCreditRewarded{{"Credits", 0}};
        int32_t AdsDownloadTimeout = -1;
        KF_FIELDS(SaveData, RemoveAds, RewardAdsViewed, UseInterstitialForReward, TotalOfferwallCreditRewarded,
                  AdsDownloadTimeout)
    };

    std::shared_ptr<FrameworkGlobalConfig> _Config;
    bool _UseInterstitialForRewardAd = false;

    // ---- saved block ----
    engine::Json GetData() override;
    // Empty text: a new block; a text that does not read as the record is logged and gives a new block.
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;

    std::shared_ptr<BaseAdapterConfig> CurrentConfig() const { return _Config ? _Config->AdsConfig() : nullptr; }
    const SaveData* Data() const { return mSaveData.get(); }

    // Banners, interstitials and app-open ads stop for good; rewarded ads stay.
    void PurchaseRemoveAds();
    virtual bool IsAdsRemoved() const { return mSaveData && mSaveData->RemoveAds; }
    // Remote switches (applied by the remote configuration); saved once the block is loaded.
    void SetUseInterstitialForReward(bool value);
    void SetAdsDownloadTimeout(int seconds);
    // Whether an app-open ad is ready for the placement.
    virtual bool IsAppOpenAvailabie(const std::string& placement) const;

protected:
    // The configuration's tester check when the scene object starts.
    void Start() override;

private:
    void EnsureData();
    std::unique_ptr<SaveData> mSaveData;
};

} // namespace KFramework::Ads
