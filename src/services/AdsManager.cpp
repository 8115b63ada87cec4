#include "services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "framework/save/SaveGameManager.h"

namespace KFramework::Ads {

void AdsManager::EnsureData() {
    if (mSaveData) return;
    mSaveData = std::make_unique<SaveData>();
    mSaveData->UseInterstitialForReward = _UseInterstitialForRewardAd;
}

engine::Json AdsManager::GetData() {
    EnsureData();
    return engine::ToJson(*mSaveData);
}

void AdsManager::SetData(const std::string& data) {
    mSaveData.reset();
    EnsureData();
    if (data.empty()) return;
    SaveData read = *mSaveData;
    std::string error;
    if (engine::FromJsonText(data, read, &error)) *mSaveData = std::move(read);
    else engine::Log::Error("ads data cannot be read (", error, "); starting from a new block");
}

void AdsManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(SaveKey, this); }

void AdsManager::PurchaseRemoveAds() {
    EnsureData();
    mSaveData->RemoveAds = true;
    SetDataChanged(true);
}

void AdsManager::SetUseInterstitialForReward(bool value) {
    _UseInterstitialForRewardAd = value;
    if (!mSaveData) return;
    mSaveData->UseInterstitialForReward = value;
    SetDataChanged(true);
}

void AdsManager::SetAdsDownloadTimeout(int seconds) {
    if (!mSaveData) return;
    mSaveData->AdsDownloadTimeout = seconds;
    SetDataChanged(true);
}

bool AdsManager::IsAppOpenAvailabie(const std::string& /*placement*/) const { return false; }

void AdsManager::Start() {
    if (_Config) _Config->CheckTester();
}

} // namespace KFramework::Ads

KF_REGISTER_COMPONENT(KFramework::Ads::AdsManager)
