/*
 * Keeps the ad units of one adapter and loads them in the background. Init builds the units from
 * the configuration into a high and a low priority queue, and StartAdsThread then runs coroutines
 * that pick a unit, start its download and wait on the load state of its type. AdDownloadCallback
 * settles that state and updates the unit's availability cache, which the availability queries
 * read. Init with a configuration has to come before StartAdsThread, which otherwise does nothing.
 */
#include "services/ads/BaseAdsAdapter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/CloudServices.h"
#include "engine/platform/PlatformServices.h"
#include "framework/ProcessState.h"
#include "framework/util/Utility.h"
#include "services/AdsManager.h"
#include "services/remote/CloudInstance.h"
#include "services/tracking/TrackingManager.h"

KF_REGISTER_RESET(KFramework::Ads::BaseAdsAdapter::ResetForTests)

namespace KFramework::Ads {

namespace {

// Sets the order in which types are queued within each pass of UpdateDownloadList, and so which
// type a single shared loader tries first.
constexpr std::array<AdsType, 6> kPreloadOrder{AdsType::AppOpen, AdsType::RewardedVideo, AdsType::OfferWall,
                                               AdsType::Interstitial, AdsType::Banner,
                                               AdsType::InterstitialRewardedVideo};

// Cuts at semicolons and keeps empty parts, so "a;;b" gives "a", "" and "b". Positions therefore
// stay aligned for the name and id pairs. Empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        const size_t cut = text.find(';', start);
        out.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    return out;
}

const std::string& IdField(const BaseAdapterConfig::PlatformConfig& p, AdsType type) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    switch (type) {
    case AdsType::Banner: return p.BannerlId;
    case AdsType::Interstitial: return p.InterstitialId;
    case AdsType::RewardedVideo: return p.RewardedVideoId;
    case AdsType::InterstitialRewardedVideo: return p.InterstitialRewardedId;
    case AdsType::OfferWall: return p.OfferWallId;
    case AdsType::AppOpen: return p.AppOpenId;
    default: return none;
    }
}

} // namespace

AdsManager* BaseAdsAdapter::Manager() const { return GetGameObject()->GetComponentInParent<AdsManager>(); }

bool BaseAdsAdapter::Enabled(AdsType type) const {
    AdsManager* manager = Manager();
    // An adapter with no AdsManager above it in the hierarchy treats each type as disabled, so it
    // queues no units.
    return manager && manager->IsAdEnabled(type);
}

void BaseAdsAdapter::ResetForTests() {
    InternalEventOnBannerAdsChanged.Clear();
    InternalEventOnInterstitialAdsChanged.Clear();
    InternalEventOnRewardAdsChanged.Clear();
    InternalEventOnOfferWallChanged.Clear();
}

void BaseAdsAdapter::Awake() {
    mAdsLoadStateArray.fill(AdsLoadState::Idle);
    mCurrentDownloadArray.fill(nullptr);
    StartCoroutine(CRSetUserId());
}

// Waits in turn for tracking to be initialized, for the cloud instance and for the installation
// id, giving up a frame between checks. A missing or empty id leaves the user id unset.
engine::Routine BaseAdsAdapter::CRSetUserId() {
    while (!TrackingManager::IsInstanceValid() || !TrackingManager::I()->IsInited) co_await engine::NextFrame();
    while (!CloudInstance::HasInstance()) co_await engine::NextFrame();
    // The outer optional tells whether the callback has run and the inner one whether it brought
    // an id, so "no id" still ends the wait. Shared ownership keeps the slot alive for the
    // callback.
    auto answer = std::make_shared<std::optional<std::optional<std::string>>>();
    engine::PlatformServices::GetCloud().GetInstallationId([answer](std::optional<std::string> id) { *answer = std::move(id); });
    while (!answer->has_value()) co_await engine::NextFrame();
    const std::optional<std::string>& id = **answer;
    if (id && !id->empty()) SetCustomUserId(*id);
}

void BaseAdsAdapter::Init(std::shared_ptr<BaseAdapterConfig> config) {
    // A null configuration keeps the one already set, and the list is then rebuilt from that.
    if (config) mConfig = std::move(config);
    UpdateDownloadList();
    mInited = true;
}

void BaseAdsAdapter::SetBannerPosition(float /*x*/, float /*y*/) { engine::Log::Error("TODO"); }

// The base has no ad to show: it stores the callback without calling it and returns false. The
// other show methods follow the same pattern.
bool BaseAdsAdapter::ShowAdsInterstitial(ResultCallback callback, const std::string& /*unitId*/) {
    mInterstitialAdCallback = std::move(callback);
    return false;
}

bool BaseAdsAdapter::ShowAdsReward(ResultCallback callback, const std::string& /*unitId*/) {
    mRewardAdCallback = std::move(callback);
    return false;
}

bool BaseAdsAdapter::ShowAdsInterstitialReward(ResultCallback callback, const std::string& /*unitId*/) {
    // Rewarded interstitials share the callback slot of rewarded videos, so a show request of
    // either kind replaces the callback of the other.
    mRewardAdCallback = std::move(callback);
    return false;
}

bool BaseAdsAdapter::ShowAdAppOpen(ResultCallback callback, const std::string& /*unitId*/) {
    mAppOpenCallback = std::move(callback);
    return false;
}

const std::vector<std::shared_ptr<AdStatusHandler>>& BaseAdsAdapter::DefaultList(AdsType type) const {
    static const std::vector<std::shared_ptr<AdStatusHandler>> none;
    const size_t i = Index(type);
    return i < mDefaultAdLists.size() ? mDefaultAdLists[i] : none;
}

std::shared_ptr<AdStatusHandler> BaseAdsAdapter::FindUnit(const std::string& unitId) const {
    auto it = mAdDownloadHandler.find(unitId);
    return it == mAdDownloadHandler.end() ? nullptr : it->second;
}

bool BaseAdsAdapter::AvailableIn(const std::vector<std::shared_ptr<AdStatusHandler>>& list, float safeTime) {
    for (const auto& unit : list)
        if (unit->IsAvailable(safeTime)) return true;
    return false;
}

bool BaseAdsAdapter::UnitAvailable(const std::string& unitId, AdsType type) {
    // Without an id, one ready default unit of the type is enough. With an id, only that unit
    // counts and the type is not compared.
    if (unitId.empty()) return AvailableIn(DefaultList(type), AdsAvailableSafeTime);
    auto unit = FindUnit(unitId);
    return unit && unit->IsAvailable(AdsAvailableSafeTime);
}

// A named unit is returned even if it is not ready, and null if it is unknown. The readiness test
// applies only to the search through the default units.
std::shared_ptr<AdStatusHandler> BaseAdsAdapter::PickAvailable(const std::string& unitId, AdsType type) {
    if (!unitId.empty()) return FindUnit(unitId);
    for (const auto& unit : DefaultList(type))
        if (unit->IsAvailable(AdsAvailableSafeTime)) return unit;
    return nullptr;
}

bool BaseAdsAdapter::IsInterstitialAdAvailable(const std::string& unitId) { return UnitAvailable(unitId, AdsType::Interstitial); }
bool BaseAdsAdapter::IsRewardAdAvailable(const std::string& unitId) { return UnitAvailable(unitId, AdsType::RewardedVideo); }
bool BaseAdsAdapter::IsInterstitialRewardAdAvailable(const std::string& unitId) {
    return UnitAvailable(unitId, AdsType::InterstitialRewardedVideo);
}
bool BaseAdsAdapter::IsOfferWallAvailable(const std::string& unitId) { return UnitAvailable(unitId, AdsType::OfferWall); }
bool BaseAdsAdapter::IsAppOpenAdAvailable(const std::string& unitId) { return UnitAvailable(unitId, AdsType::AppOpen); }

std::shared_ptr<AdStatusHandler> BaseAdsAdapter::CreateAdHandler(AdsType type, const std::string& unitId) {
    return std::make_shared<AdStatusHandler>(type, unitId);
}

// Queues units in three passes: the first default id of each type at high priority, then the
// placement ids, then the remaining default ids, both at low priority. With ids "r1;r2" and
// placements "shop;r3" for one type, high holds r1, low holds r3 then r2, and the defaults are r1
// and r2. An id already known is skipped, so the first pass that meets it decides its priority.
void BaseAdsAdapter::UpdateDownloadList() {
    if (!mConfig) return;
    const BaseAdapterConfig::PlatformConfig& platform = mConfig->Platform();
    std::array<std::vector<std::string>, 6> ids;
    std::array<std::vector<std::string>, 6> placements;
    size_t longestIds = 0;
    size_t mostPairs = 0;
    for (AdsType type : kPreloadOrder) {
        ids[Index(type)] = Split(IdField(platform, type));
        placements[Index(type)] = Split(platform.placementConfig[Index(type)]);
        longestIds = std::max(longestIds, ids[Index(type)].size());
        mostPairs = std::max(mostPairs, placements[Index(type)].size() / 2);
    }
    auto add = [this](AdsType type, const std::string& id, bool high, bool isDefault) {
        auto unit = CreateAdHandler(type, id);
        mAdDownloadHandler[id] = unit;
        (high ? mAdHighPriorityList : mAdLowPriorityList).push_back(unit);
        if (isDefault) mDefaultAdLists[Index(type)].push_back(unit);
    };
    for (AdsType type : kPreloadOrder) {
        const auto& list = ids[Index(type)];
        if (Enabled(type) && !list.empty() && !list[0].empty() && !FindUnit(list[0])) add(type, list[0], true, true);
    }
    for (size_t k = 0; k < mostPairs; ++k)
        for (AdsType type : kPreloadOrder) {
            const auto& items = placements[Index(type)];
            // Pair k takes items 2k and 2k+1, so the list needs at least 2k+2 entries. A trailing
            // name without an id is ignored.
            if (!Enabled(type) || items.size() < 2 * k + 2) continue;
            const std::string& id = items[2 * k + 1];
            if (!id.empty() && !FindUnit(id)) add(type, id, false, false);
        }
    for (size_t k = 1; k < longestIds; ++k)
        for (AdsType type : kPreloadOrder) {
            const auto& list = ids[Index(type)];
            if (!Enabled(type) || list.size() <= k || list[k].empty() || FindUnit(list[k])) continue;
            add(type, list[k], false, true);
        }
}

void BaseAdsAdapter::StartAdsThread() {
    // The started flag is set only past this test, so a call made before the configuration arrives
    // can be repeated later.
    if (!mConfig || mAdsThreadStarted) return;
    mAdsThreadStarted = true;
    if (!mConfig->Platform().LoadMultipleAds) {
        // NUM stands for all types here: one coroutine loads every unit, one download at a time.
        StartCoroutine(CRLoadAds(AdsType::NUM, 0.0f));
        return;
    }
    // The loaders start one second apart so their first requests do not coincide. With app-open
    // ads enabled the others wait 4 seconds more, so rewarded video starts at 4 and banners at 6.
    float d = 0.0f;
    if (Enabled(AdsType::AppOpen)) {
        StartCoroutine(CRLoadAds(AdsType::AppOpen, 0.0f));
        d = 4.0f;
    }
    StartCoroutine(CRLoadAds(AdsType::RewardedVideo, d));
    StartCoroutine(CRLoadAds(AdsType::Interstitial, d + 1.0f));
    StartCoroutine(CRLoadAds(AdsType::Banner, d + 2.0f));
    StartCoroutine(CRLoadAds(AdsType::OfferWall, d + 3.0f));
    StartCoroutine(CRLoadAds(AdsType::InterstitialRewardedVideo, d + 4.0f));
}

double BaseAdsAdapter::DownloadTimeout() const {
    const AdsManager* manager = Manager();
    const int remote = manager ? manager->GetAdsDownloadTimeout() : -1;
    // A remote value counts only above 30: 60 is used, while 30 or the -1 of a missing manager
    // falls back to the configuration.
    if (remote > 30) return remote;
    return mConfig ? mConfig->AdsDownloadTimeout : 180.0;
}

// Runs for the life of the adapter, keeping units of the given type loaded. The two lists are
// copied once after the delay, so units registered later are not seen by a running loop.
engine::Routine BaseAdsAdapter::CRLoadAds(AdsType type, float delay) {
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    std::vector<std::shared_ptr<AdStatusHandler>> high;
    std::vector<std::shared_ptr<AdStatusHandler>> low;
    for (const auto& u : mAdHighPriorityList)
        if (type == AdsType::NUM || u->_Type() == type) high.push_back(u);
    for (const auto& u : mAdLowPriorityList)
        if (type == AdsType::NUM || u->_Type() == type) low.push_back(u);
    // Without a high priority unit the loop ends, and low priority units of that type are then not
    // loaded by it.
    if (high.empty()) co_return;
    size_t offset = 0;
    int errorCount = 0;
    std::shared_ptr<AdStatusHandler> last;
    while (true) {
        while (!Utility::DelayHasInternet()) co_await engine::NextFrame();
        std::shared_ptr<AdStatusHandler> unit;
        for (const auto& h : high)
            if (!h->IsAvailable(0.0f) && h != last) {
                unit = h;
                break;
            }
        if (unit) {
            last = unit;
        } else {
            // A unit just tried is skipped once, so a failing first unit alternates with the others.
            for (size_t i = 0; i < low.size(); ++i) {
                const auto& u = low[(offset + i) % low.size()];
                if (!u->IsAvailable(0.0f) && u != last) {
                    unit = u;
                    break;
                }
            }
            // If nothing qualified this clears last, so a lone failing unit can be picked again on
            // the next pass. Raising offset makes the next low scan start one unit further: with
            // a, b and c it begins at a, then b, then c.
            last = unit;
            ++offset;
        }
        if (!unit) {
            co_await engine::NextFrame();
            continue;
        }
        while (mCurrentFullscreenAd) co_await engine::NextFrame();
        // The cached answer may be up to a second old, so the unit is asked directly before a
        // download is spent on it.
        unit->ForceCheckAvailable();
        if (unit->_Available()) {
            co_await engine::NextFrame();
            continue;
        }
        const AdsType unitType = unit->_Type();
        // DownloadAd marks the type as Downloading. The loop below polls that state until
        // AdDownloadCallback, the timeout or ForceFreeCurrentDownload changes it.
        DownloadAd(unit);
        double downloadTime = 0.0;
        bool settled = false;
        while (!settled) {
            switch (mAdsLoadStateArray[Index(unitType)]) {
            case AdsLoadState::Downloading:
                co_await engine::NextFrame();
                downloadTime += engine::Time::DeltaTime();
                // The limit is read again each frame, so a changed remote value applies to a
                // download already under way.
                if (downloadTime >= DownloadTimeout()) {
                    // Set here as well because AdDownloadCallback returns early when the slot is
                    // empty, which would leave this loop waiting. That call also empties the slot,
                    // so a late answer is ignored unless a new download of the type has filled it.
                    mAdsLoadStateArray[Index(unitType)] = AdsLoadState::Error;
                    AdDownloadCallback(unitType, false, "timeout", "");
                }
                break;
            case AdsLoadState::Loaded: {
                errorCount = 0;
                ParameterMap parameters{{"value", static_cast<float>(downloadTime)}};
                if (TrackingManager* tracking = TrackingManager::I())
                    tracking->TrackEvent("ADS_" + AdsTypeUpperName(unitType) + "_DOWNLOAD", parameters);
                co_await engine::NextFrame();
                settled = true;
                break;
            }
            case AdsLoadState::Error: {
                const float interval = mConfig ? mConfig->AdsErrorRetryInterval : 3.0f;
                // The extra delay follows the errors since the last success: the first uses entry
                // 0, the fourth and later ones entry 3. The count is shared by all units of this
                // loop.
                co_await engine::WaitSeconds(interval + static_cast<float>(sAdsErrorDelayTime[std::min(errorCount, 3)]));
                ++errorCount;
                co_await engine::NextFrame();
                settled = true;
                break;
            }
            // Reached when the download was released by ForceFreeCurrentDownload. The loop moves
            // on without a retry delay and without counting an error.
            case AdsLoadState::Idle:
                co_await engine::NextFrame();
                settled = true;
                break;
            }
        }
    }
}

void BaseAdsAdapter::DownloadAd(const std::shared_ptr<AdStatusHandler>& unit) {
    if (!unit) return;
    // State and slot are kept per type, so one type has at most one download in progress.
    mAdsLoadStateArray[Index(unit->_Type())] = AdsLoadState::Downloading;
    mCurrentDownloadArray[Index(unit->_Type())] = unit;
}

void BaseAdsAdapter::AdDownloadCallback(AdsType type, bool loaded, const std::string& errorCode,
                                        const std::string& errorMessage) {
    if (Index(type) >= mCurrentDownloadArray.size()) return;
    std::shared_ptr<AdStatusHandler> unit = mCurrentDownloadArray[Index(type)];
    // A result with no download in progress, such as a second report for the same one, is dropped
    // here.
    if (!unit || unit->_Type() != type) return;
    if (loaded) {
        mAdsLoadStateArray[Index(type)] = AdsLoadState::Loaded;
    } else {
        mAdsLoadStateArray[Index(type)] = AdsLoadState::Error;
        if (TrackingManager* tracking = TrackingManager::I()) tracking->TrackAdsDownloadFail(type, errorCode, errorMessage);
    }
    // Success starts the unit's safe time from now, and failure marks it unavailable.
    unit->OnAdAvailabilityUpdate(loaded);
    mCurrentDownloadArray[Index(type)] = nullptr;
}

void BaseAdsAdapter::AdDisplayResultCallback(AdsType type, bool displayed, const std::string& errorCode,
                                             const std::string& errorMessage) {
    if (displayed) {
        if (AdsManager* manager = Manager()) manager->OnAdsShowSuccess(type);
        return;
    }
    if (TrackingManager* tracking = TrackingManager::I()) tracking->TrackAdsShowFail(type, errorCode, errorMessage);
}

// Still true for FullScreenTailSeconds after an ad closes. Unscaled time is used so the tail runs
// out even if the game's time scale is zero.
bool BaseAdsAdapter::FullscreenAdShowing() const {
    return mFullScreenAdShowing || mCurrentFullscreenAd ||
           engine::Time::UnscaledTime() < mLastFullScreenAdsTime + FullScreenTailSeconds;
}

void BaseAdsAdapter::FullscreenAdShowing(bool showing) {
    if (showing) {
        mLastFullScreenAdsTime = AdStatusHandler::MaxAvailableTime;
        mFullScreenAdShowing = true;
        return;
    }
    // Only a real change from showing to hidden starts the tail. Repeated calls with false would
    // otherwise keep extending it.
    if (mFullScreenAdShowing) mLastFullScreenAdsTime = engine::Time::UnscaledTime();
    mFullScreenAdShowing = false;
}

bool BaseAdsAdapter::IsAnyAdsDownload() const {
    return std::any_of(mCurrentDownloadArray.begin(), mCurrentDownloadArray.end(), [](const auto& u) { return u != nullptr; });
}

// Abandons the type's download: the empty slot makes a late result be ignored, and Idle releases
// the loader that is waiting on it.
void BaseAdsAdapter::ForceFreeCurrentDownload(AdsType type) {
    if (Index(type) >= mCurrentDownloadArray.size()) return;
    mCurrentDownloadArray[Index(type)] = nullptr;
    mAdsLoadStateArray[Index(type)] = AdsLoadState::Idle;
}

void BaseAdsAdapter::AddInterstitialCallback(ResultCallback callback) {
    if (!mInterstitialAdCallback) {
        mInterstitialAdCallback = std::move(callback);
        return;
    }
    // Chains the callbacks so that both get the result, the earlier one first. The old callback is
    // moved into the closure before the member is overwritten. The second is tested when called,
    // since calling an empty std::function throws.
    mInterstitialAdCallback = [first = std::move(mInterstitialAdCallback), second = std::move(callback)](bool ok) {
        first(ok);
        if (second) second(ok);
    };
}

// Chains in the same way as AddInterstitialCallback, and covers rewarded interstitials too because
// they use this slot.
void BaseAdsAdapter::AddRewardCallback(ResultCallback callback) {
    if (!mRewardAdCallback) {
        mRewardAdCallback = std::move(callback);
        return;
    }
    mRewardAdCallback = [first = std::move(mRewardAdCallback), second = std::move(callback)](bool ok) {
        first(ok);
        if (second) second(ok);
    };
}

void BaseAdsAdapter::TrackAdRevenue(AdsType type, double revenue, const std::string& network, const std::string& currency) {
    if (TrackingManager* tracking = TrackingManager::I()) tracking->TrackAdsRevenue(type, revenue, network, currency);
}

} // namespace KFramework::Ads
