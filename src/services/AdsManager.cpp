/*
 * Stands between the game and one ad adapter: it decides whether an ad may be asked for, turns
 * placement names into unit ids, and tracks and stores the results. Init builds the adapter from
 * the configuration, passes its availability events on to the manager's static ones, and can start
 * the ad thread once the adapter is ready. Start and OnAllDataLoaded may both call Init; the first
 * call does the work. Interstitial, app-open and reward shows record their tracking data by ad
 * type beforehand, and OnAdsShowSuccess reads it back. The saved block mSaveData may not exist
 * yet, so methods create or test it first.
 */
#include "services/AdsManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "framework/ProcessState.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/util/Utility.h"
#include "services/ads/BaseAdsAdapter.h"
#include "services/ads/MediationAdsAdapter.h"
#include "services/tracking/TrackingManager.h"

KF_REGISTER_RESET(KFramework::Ads::AdsManager::ResetForTests)

namespace KFramework::Ads {

namespace {

// Returns a pointer into p, so the caller can overwrite the field in place. A name in kIdFields
// must have a branch here, because CurrentConfig dereferences the result.
std::string* IdField(BaseAdapterConfig::PlatformConfig& p, const std::string& name) {
    if (name == "AppId") return &p.AppId;
    if (name == "BannerlId") return &p.BannerlId;
    if (name == "InterstitialId") return &p.InterstitialId;
    if (name == "RewardedVideoId") return &p.RewardedVideoId;
    if (name == "InterstitialRewardedId") return &p.InterstitialRewardedId;
    if (name == "OfferWallId") return &p.OfferWallId;
    if (name == "AppOpenId") return &p.AppOpenId;
    return nullptr;
}

constexpr const char* kIdFields[] = {"AppId", "BannerlId", "InterstitialId", "RewardedVideoId",
                                     "InterstitialRewardedId", "OfferWallId", "AppOpenId"};

// A setting that is present must be text; anything else is named (never shown) and the asset's value kept.
void OverrideFrom(const engine::Settings& settings, const std::string& key, std::string& field) {
    const engine::Json* v = settings.Find(key);
    if (!v) return;
    if (v->is_string()) field = v->get<std::string>();
    else engine::Log::Error("settings: ", key, ": must be text; using the ads configuration's value");
}

TrackingManager* Tracking() { return TrackingManager::I(); }

} // namespace

// The events are static and outlive the manager, so their listeners would otherwise carry over
// from one test to the next.
void AdsManager::ResetForTests() {
    SingletonMono::ResetForTests();
    EventOnBannerAdsChanged.Clear();
    EventOnInterstitialAdsChanged.Clear();
    EventOnRewardAdsChanged.Clear();
    EventOnOfferWallChanged.Clear();
    EventOnFullScreenAdsShown.Clear();
}

void AdsManager::ApplySceneSettings(const AdsSceneSettings& s) {
    AutoInit = s.AutoInit;
    AutoStartAdThread = s.AutoStartAdThread;
    SupportAdsType = s.SupportAdsType;
    OfferwallCreditNames = s.OfferwallCreditNames;
    _DefaultBannerPosition = s._DefaultBannerPosition;
    _ShowSimpleLoadingScreen = s._ShowSimpleLoadingScreen;
    _UseInterstitialForRewardAd = s._UseInterstitialForRewardAd;
}

// Reads into a local settings object and applies it after both loading and conversion succeed, so
// a broken file changes nothing and returns false.
bool AdsManager::LoadSceneSettings(const std::string& resourcePath) {
    const std::string file = "assets/" + resourcePath + ".json";
    std::string error;
    std::optional<engine::Json> json = engine::Resources::LoadJson(resourcePath, &error);
    AdsSceneSettings settings;
    if (!json) {
        engine::Log::Error(file, ": ", error.empty() ? "cannot be read" : error, "; the ads keep their defaults");
        return false;
    }
    if (!engine::FromJson(*json, settings, &error)) {
        engine::Log::Error(file, ": ", error, "; the ads keep their defaults");
        return false;
    }
    ApplySceneSettings(settings);
    return true;
}

// ---- saved block ----

void AdsManager::EnsureData() {
    // The block is created on first use from the current scene values: the interstitial switch is
    // copied and the offerwall credit names start at 0. Scene settings applied after this point do
    // not reach the block.
    if (mSaveData) return;
    mSaveData = std::make_unique<SaveData>();
    mSaveData->UseInterstitialForReward = _UseInterstitialForRewardAd;
    mSaveData->TotalOfferwallCreditRewarded.clear();
    for (const std::string& name : OfferwallCreditNames) mSaveData->TotalOfferwallCreditRewarded[name] = 0;
}

engine::Json AdsManager::GetData() {
    EnsureData();
    return engine::ToJson(*mSaveData);
}

// Empty text starts a fresh block and marks it changed. Other text is parsed into a local first,
// so when it does not read, the throw leaves the current block as it was.
void AdsManager::SetData(const std::string& data) {
    if (data.empty()) {
        mSaveData.reset();
        EnsureData();
        SetDataChanged(true);
        return;
    }
    SaveData read;
    read.TotalOfferwallCreditRewarded.clear();
    std::string error;
    if (!engine::FromJsonText(data, read, &error)) throw std::runtime_error("the ads block does not read: " + error);
    mSaveData = std::make_unique<SaveData>(std::move(read));
    _UseInterstitialForRewardAd = mSaveData->UseInterstitialForReward;
    // try_emplace adds missing names and keeps saved amounts: with gold 3 saved and the names gold
    // and gem, the map ends as gold 3 and gem 0.
    for (const std::string& name : OfferwallCreditNames) mSaveData->TotalOfferwallCreditRewarded.try_emplace(name, 0);
}

void AdsManager::OnAllDataLoaded() {
    // Needed here when AutoInit is off; if Start has already run it, the call returns at once.
    Init();
    if (SupportAdsType[static_cast<size_t>(AdsType::OfferWall)]) StartCoroutine(CRAutoCheckOfferwallReward());
}

void AdsManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(SaveKey, this); }

// ---- start-up ----

void AdsManager::Start() {
    if (_Config) _Config->CheckTester();
    if (AutoInit) Init();
}

// Works on a copy, so the overrides from the settings do not write into the shared configuration
// asset. Null means there is no configuration, which Init reports.
std::shared_ptr<BaseAdapterConfig> AdsManager::CurrentConfig() const {
    std::shared_ptr<BaseAdapterConfig> asset = _Config ? _Config->AdsConfig() : nullptr;
    if (!asset) return nullptr;
    auto config = std::make_shared<BaseAdapterConfig>(*asset);
    const engine::Settings& settings = engine::PlatformServices::GetSettings();
    OverrideFrom(settings, "keys.ads.MediationSDKKey", config->Android.MediationSDKKey);
    for (const char* name : kIdFields) OverrideFrom(settings, std::string("ids.ads.") + name, *IdField(config->Android, name));
    return config;
}

void AdsManager::Init() {
    if (mInited) return;
    // Set before the configuration is read, so a missing one is reported once and not tried again.
    // mAdapter then stays empty, which IsAdapterInited and the show methods test for.
    mInited = true;
    // The engine's main-thread queue always exists: nothing to make here.
    std::shared_ptr<BaseAdapterConfig> config = CurrentConfig();
    if (!config) {
        engine::Log::Error("AdsManager does not have correct Ads Config");
        return;
    }
    engine::GameObject* child = engine::GameObject::Create("AdsAdapter", GetGameObject());
    MediationAdsAdapter* adapter = child->AddComponent<MediationAdsAdapter>();
    mAdapter.Reset(adapter);
    adapter->Init(config);
    adapter->SetBannerPosition(_DefaultBannerPosition);

    // The callbacks are stored outside this object, so they reach it through a Ref they test first
    // instead of a bare this.
    engine::Ref<AdsManager> self(this);
    mAdapterListeners.push_back(BaseAdsAdapter::InternalEventOnInterstitialAdsChanged.Add([self] {
        if (self && self->mAdapter) EventOnInterstitialAdsChanged.Invoke(self->mAdapter->IsInterstitialAdAvailable(""));
    }));
    mAdapterListeners.push_back(BaseAdsAdapter::InternalEventOnRewardAdsChanged.Add([self] {
        if (self && self->mAdapter) EventOnRewardAdsChanged.Invoke(self->mAdapter->IsRewardAdAvailable(""));
    }));
    mAdapterListeners.push_back(BaseAdsAdapter::InternalEventOnOfferWallChanged.Add([self] {
        if (self && self->mAdapter) EventOnOfferWallChanged.Invoke(self->mAdapter->IsOfferWallAvailable(""));
    }));
    adapter->SetOfferWallCallback([self](const ParameterMap* credit) {
        if (self) self->OnOfferwallCredit(credit);
    });

    // An entry lists placement and unit in turn, parted by semicolons. For example,
    // menu;u1;shop;u2 splits into four items, and the pair loop at i = 1 and i = 3 maps menu to u1
    // and shop to u2. A last item without a partner is dropped, and a repeated placement keeps its
    // last unit.
    const BaseAdapterConfig::PlatformConfig& platform = config->Platform();
    for (AdsType type : {AdsType::Interstitial, AdsType::RewardedVideo, AdsType::InterstitialRewardedVideo,
                         AdsType::OfferWall, AdsType::AppOpen}) {
        const std::string& entry = platform.placementConfig[static_cast<size_t>(type)];
        if (entry.empty()) continue;
        std::vector<std::string> items;
        size_t start = 0;
        while (true) {
            const size_t cut = entry.find(';', start);
            items.push_back(entry.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
            if (cut == std::string::npos) break;
            start = cut + 1;
        }
        for (size_t i = 1; i < items.size(); i += 2) mPlacements[static_cast<size_t>(type)][items[i - 1]] = items[i];
    }
    if (AutoStartAdThread) UpdateAdThread();
}

engine::Routine AdsManager::CRWaitAndStartAdThread() {
    while (!IsAdapterInited()) co_await engine::NextFrame();
    if (MediationAdsAdapter* adapter = mAdapter.Get()) adapter->StartAdsThread();
}

void AdsManager::UpdateAdThread() {
    if (!mAdapter) {
        engine::Log::Error("AdsManager is not inited correctly!");
        return;
    }
    StartCoroutine(CRWaitAndStartAdThread());
}

bool AdsManager::IsAdapterInited() const { return mInited && mAdapter && mAdapter->IsInited(); }

const std::map<std::string, std::string>& AdsManager::PlacementMap(AdsType type) const {
    static const std::map<std::string, std::string> none;
    const size_t i = static_cast<size_t>(type);
    return i < mPlacements.size() ? mPlacements[i] : none;
}

std::string AdsManager::UnitFor(AdsType type, const std::string& placement) const {
    const auto& map = PlacementMap(type);
    auto it = map.find(placement);
    return it == map.end() ? std::string() : it->second;
}

// ---- switches ----

void AdsManager::PurchaseRemoveAds() {
    // The purchase is stored even when no block was loaded yet. With an adapter present, the wait
    // that starts the ad thread is then run again.
    EnsureData();
    mSaveData->RemoveAds = true;
    SetDataChanged(true);
    if (mAdapter) UpdateAdThread();
}

// Removing ads switches off banners and interstitials here unless interstitials may stand in for
// reward videos, as they can in ShowRewardVideo. The other listed types ignore the purchase, and
// unknown ones are off.
bool AdsManager::IsAdEnabled(AdsType type) const {
    const size_t i = static_cast<size_t>(type);
    switch (type) {
    case AdsType::Banner:
    case AdsType::Interstitial:
        if (IsAdsRemoved() && !_UseInterstitialForRewardAd) return false;
        return SupportAdsType[i];
    case AdsType::RewardedVideo:
    case AdsType::InterstitialRewardedVideo:
    case AdsType::OfferWall:
    case AdsType::AppOpen: return SupportAdsType[i];
    default: return false;
    }
}

// Without a block the value still changes in memory, and EnsureData copies it when it creates one.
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

// ---- banner ----

void AdsManager::SetBannerPosition(BannerPosition position) {
    if (mAdapter) mAdapter->SetBannerPosition(position);
}

void AdsManager::SetBannerPosition(float x, float y) {
    if (mAdapter) mAdapter->SetBannerPosition(x, y);
}

void AdsManager::ShowBanner() {
    if (IsAdsRemoved() || !mAdapter) return;
    mAdapter->ShowAdsBanner();
}

void AdsManager::HideBanner() {
    if (mAdapter) mAdapter->HideAdsBanner();
}

// ---- availability ----

bool AdsManager::IsFullscreenAdShowing() const { return mAdapter && mAdapter->FullscreenAdShowing(); }

bool AdsManager::IsInterstitialAvailabie(const std::string& placement) {
    if (!mAdapter || !Utility::HasInternet()) return false;
    return mAdapter->IsInterstitialAdAvailable(UnitFor(AdsType::Interstitial, placement));
}

bool AdsManager::IsRewardAvailable(const std::optional<std::string>& location, const std::string& placement,
                                   bool rewardAdOnly) {
    // A location makes the question count as an offer, which is tracked before availability is
    // known; nullopt asks without tracking. When the reward video is not available, an
    // interstitial can answer for it, provided the caller accepts that and the switch is on.
    if (!mAdapter || !Utility::HasInternet()) return false;
    if (location && !IsFullscreenAdShowing()) Tracking()->TrackAdsReady(AdsType::RewardedVideo, ParameterMap{{"location", *location}});
    if (mAdapter->IsRewardAdAvailable(UnitFor(AdsType::RewardedVideo, placement))) return true;
    return !rewardAdOnly && _UseInterstitialForRewardAd && mAdapter->IsInterstitialAdAvailable("");
}

bool AdsManager::IsInterstitialRewardAvailable(const std::optional<std::string>& location, const std::string& placement,
                                               bool /*rewardAdOnly*/) {
    if (!mAdapter || !Utility::HasInternet()) return false;
    if (location && !IsFullscreenAdShowing())
        Tracking()->TrackAdsReady(AdsType::InterstitialRewardedVideo, ParameterMap{{"location", *location}});
    return mAdapter->IsInterstitialRewardAdAvailable(UnitFor(AdsType::InterstitialRewardedVideo, placement));
}

bool AdsManager::IsOfferWallAvailable(const std::optional<std::string>& location, const std::string& placement) {
    if (!mAdapter || !Utility::HasInternet()) return false;
    if (location && !IsFullscreenAdShowing()) Tracking()->TrackAdsReady(AdsType::OfferWall, ParameterMap{{"location", *location}});
    return mAdapter->IsOfferWallAvailable(UnitFor(AdsType::OfferWall, placement));
}

bool AdsManager::IsAppOpenAvailabie(const std::string& placement) const {
    if (!mAdapter || !Utility::HasInternet()) return false;
    return mAdapter->IsAppOpenAdAvailable(UnitFor(AdsType::AppOpen, placement));
}

// ---- shows ----

bool AdsManager::ShowFullScreen(AdsType type, std::function<void(bool)> callback, const std::string& reason,
                                const std::string& placement) {
    // On true the callback has gone to the adapter; on false it has been called here with false,
    // so the caller need not report the refusal again. Being offline, removed ads, no adapter,
    // another ad showing and a refusal by the adapter all end the same way.
    if (Utility::HasInternet()) {
        const bool removed = IsAdsRemoved();
        if (!removed && (!mAdapter || !IsFullscreenAdShowing()))
            Tracking()->TrackAdsReady(type, ParameterMap{{"location", reason}});
        // Written before the show, because OnAdsShowSuccess looks it up by type and may be called
        // while the adapter is still in its show call.
        mLastAdsShowData[static_cast<size_t>(type)] = ParameterMap{{"location", reason}};
        if (!removed && mAdapter && !IsFullscreenAdShowing()) {
            const std::string unit = UnitFor(type, placement);
            const bool accepted = type == AdsType::AppOpen ? mAdapter->ShowAdAppOpen(callback, unit)
                                                           : mAdapter->ShowAdsInterstitial(callback, unit);
            if (accepted) return true;
        }
    }
    if (callback) callback(false);
    return false;
}

bool AdsManager::ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, const std::string& placement) {
    return ShowFullScreen(AdsType::Interstitial, std::move(callback), reason, placement);
}

bool AdsManager::ShowAppOpen(std::function<void(bool)> callback, const std::string& reason, const std::string& placement) {
    return ShowFullScreen(AdsType::AppOpen, std::move(callback), reason, placement);
}

bool AdsManager::ShowRewardVideo(std::function<void(bool)> callback, const std::string& location, const std::string& itemType,
                                 const std::string& placement, bool rewardAdOnly) {
    // Unlike in ShowFullScreen, a refusal at this point is told by the return value alone, and the
    // callback is not called.
    if (!mAdapter || IsFullscreenAdShowing() || !Utility::HasInternet()) return false;
    const ParameterMap parameters{{"location", location}, {"type", itemType}};
    mLastAdsShowData[static_cast<size_t>(AdsType::RewardedVideo)] = parameters;
    engine::Ref<AdsManager> self(this);
    // The manager's own counting hook, added to whichever ad is shown. It ends in
    // OnRewardAdsViewed, which also closes the loading popup opened below.
    auto counted = [self](bool watched) {
        if (self) self->OnRewardAdsViewed(watched);
    };
    if (mAdapter->ShowAdsReward(callback, UnitFor(AdsType::RewardedVideo, placement)) && IsFullscreenAdShowing()) {
        if (_ShowSimpleLoadingScreen) CanvasManager::ShowSystemLoadingPopup(true);
        mAdapter->AddRewardCallback(counted);
        return true;
    }
    if (rewardAdOnly || !_UseInterstitialForRewardAd) return false;
    // Filed under Interstitial, the type that is shown now, so OnAdsShowSuccess finds it when
    // called with that type.
    mLastAdsShowData[static_cast<size_t>(AdsType::Interstitial)] = parameters;
    if (mAdapter->ShowAdsInterstitial(callback, "") && IsFullscreenAdShowing()) {
        if (_ShowSimpleLoadingScreen) CanvasManager::ShowSystemLoadingPopup(true);
        mAdapter->AddInterstitialCallback(counted);
        return true;
    }
    return false;
}

bool AdsManager::ShowInterstitialRewardVideo(std::function<void(bool)> callback, const std::string& location,
                                             const std::string& itemType, const std::string& placement) {
    if (!mAdapter || IsFullscreenAdShowing() || !Utility::HasInternet()) return false;
    mLastAdsShowData[static_cast<size_t>(AdsType::InterstitialRewardedVideo)] =
        ParameterMap{{"location", location}, {"type", itemType}};
    return mAdapter->ShowAdsInterstitialReward(std::move(callback), UnitFor(AdsType::InterstitialRewardedVideo, placement));
}

void AdsManager::ShowOfferWall(const std::string& location, const std::string& placement) {
    if (!mAdapter || IsFullscreenAdShowing()) return;
    if (mAdapter->ShowOfferWall(placement)) Tracking()->TrackAdsView(AdsType::OfferWall, ParameterMap{{"location", location}});
}

void AdsManager::CheckOfferwallReward() {
    if (mAdapter && !IsFullscreenAdShowing()) mAdapter->CheckOfferwallReward();
}

// ---- results ----

void AdsManager::OnRewardAdsViewed(bool watched) {
    // A watched ad is counted when there is a block, and a skipped one is tracked. The loading
    // popup is taken down in both cases, which pairs with ShowRewardVideo opening it.
    if (watched && mSaveData) {
        ++mSaveData->RewardAdsViewed;
        SetDataChanged(true);
    } else if (!watched) {
        Tracking()->TrackAdsRewardSkip(std::nullopt);
    }
    if (_ShowSimpleLoadingScreen) CanvasManager::ShowSystemLoadingPopup(false);
}

void AdsManager::OnAdsShowSuccess(AdsType type) {
    const size_t i = static_cast<size_t>(type);
    Tracking()->TrackAdsView(type, i < mLastAdsShowData.size() ? mLastAdsShowData[i] : ParameterMap{});
}

// ---- offerwall ----

void AdsManager::HandleOfferwallReward() { engine::Log::Warning("Need to override and implement for each game!!!"); }

void AdsManager::OnOfferwallCredit(const ParameterMap* credit) {
    if (!credit) return;
    engine::Log::Error("onOfferwallRewardCallback unhandle");
    if (!mSaveData) return;
    // One positive credit is enough: the return keeps HandleOfferwallReward to a single call
    // however many credits are waiting.
    for (const auto& [name, value] : mSaveData->TotalOfferwallCreditRewarded)
        if (value > 0) {
            HandleOfferwallReward();
            return;
        }
}

void AdsManager::ConsumeAllOfferwallCredit() {
    if (!mSaveData) return;
    for (const std::string& name : OfferwallCreditNames) {
        // operator[] adds a name the block lacks, with 0. The amount is reported before it is
        // cleared: a credit of 5 sends value 5 and leaves 0, while a credit of 0 sends nothing.
        int32_t& credit = mSaveData->TotalOfferwallCreditRewarded[name];
        if (credit > 0) {
            ParameterMap parameters{{"type", name}, {"value", credit}};
            Tracking()->TrackEvent("ADS_OFFERWALL_CLAIM", parameters);
        }
        credit = 0;
    }
    SetDataChanged(true);
}

engine::Routine AdsManager::CRAutoCheckOfferwallReward() {
    // Three waits of one second give a start delay of about 3 s, and after that the offerwall is
    // asked once a second until it is available. Passing nullopt keeps this polling out of the
    // tracking.
    for (int i = 0; i < 3; ++i) co_await engine::WaitSeconds(1.0);
    while (!IsOfferWallAvailable(std::nullopt)) co_await engine::WaitSeconds(1.0);
    // Starts below 0, so the first pass that is online and in IsSafeState checks at once.
    double countdown = -1.0;
    while (true) {
        if (Utility::HasInternet() && IsSafeState()) {
            if (countdown < 0.0) {
                CheckOfferwallReward();
                countdown = OfferwallCheckSeconds;
            } else {
                // The countdown moves just in passes that are online and in IsSafeState, so time
                // spent offline does not shorten the wait. From 2 it would go 1, 0, -1, and the
                // next such pass checks again.
                countdown -= 1.0;
            }
        }
        co_await engine::WaitSeconds(1.0);
    }
}

} // namespace KFramework::Ads

KF_REGISTER_COMPONENT(KFramework::Ads::AdsManager)
