/*
 * Turns show and load requests into ad-service calls, and the service's events back into results
 * for the base and the caller. Init hooks up the listener and starts the service; the base's own
 * setup waits until the service reports that it is initialized. A full-screen show stores its
 * callback and unit, starts a timer and then calls the service; the displayed, hidden and failed
 * events or the timer carry it on from there. Callbacks and timers are kept per kind, while
 * mCurrentFullscreenAd is one field shared by all full-screen kinds.
 */
#include "services/ads/MediationAdsAdapter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Screen.h"
#include "services/AdsManager.h"
#include "services/ads/MediationAdStatusHandler.h"
#include "services/tracking/TrackingManager.h"

KF_REGISTER_COMPONENT(KFramework::Ads::MediationAdsAdapter)

namespace KFramework::Ads {

namespace {
engine::AdMediation& Service() { return engine::PlatformServices::GetAds(); }
} // namespace

// Divides the screen's dpi by 160 to get pixels per density-independent unit: 320 dpi gives 2, so
// 1080 pixels are 540 units. An unknown density gives no value instead of a zero that callers
// would divide by.
std::optional<float> MediationAdsAdapter::DensityFactor() {
    const float dpi = engine::Screen::Dpi();
    if (dpi <= 0.0f) return std::nullopt;
    return dpi / DEFAULT_DPI;
}

engine::AdBannerPosition MediationAdsAdapter::MapPosition(BannerPosition position) {
    using P = engine::AdBannerPosition;
    switch (position) {
    case BannerPosition::Top: return P::TopCenter;
    case BannerPosition::Bottom: return P::BottomCenter;
    case BannerPosition::TopLeft: return P::TopLeft;
    case BannerPosition::TopRight: return P::TopRight;
    case BannerPosition::BottomLeft: return P::BottomLeft;
    case BannerPosition::BottomRight: return P::BottomRight;
    case BannerPosition::Center: return P::Centered;
    case BannerPosition::CenterLeft: return P::CenterLeft;
    case BannerPosition::CenterRight: return P::CenterRight;
    }
    return P::BottomCenter;
}

AdsType MediationAdsAdapter::TypeOf(engine::AdFormat format) {
    switch (format) {
    case engine::AdFormat::Banner: return AdsType::Banner;
    case engine::AdFormat::Interstitial: return AdsType::Interstitial;
    case engine::AdFormat::Rewarded: return AdsType::RewardedVideo;
    case engine::AdFormat::AppOpen: return AdsType::AppOpen;
    }
    return AdsType::NUM;
}

std::optional<engine::AdFormat> MediationAdsAdapter::FormatOf(AdsType type) {
    switch (type) {
    case AdsType::Banner: return engine::AdFormat::Banner;
    case AdsType::Interstitial: return engine::AdFormat::Interstitial;
    case AdsType::RewardedVideo: return engine::AdFormat::Rewarded;
    case AdsType::AppOpen: return engine::AdFormat::AppOpen;
    default: return std::nullopt;
    }
}

// The order matters: the configuration is stored first because the SDK key is read from it, and
// the listener is set before Initialize so that an event raised during start-up already finds its
// handler. Callbacks that reach the adapter test self first, since an event can arrive after the
// component is gone.
void MediationAdsAdapter::Init(std::shared_ptr<BaseAdapterConfig> config) {
    mConfig = std::move(config);
    engine::Ref<MediationAdsAdapter> self(this);
    engine::AdMediationListener l;
    l.initialized = [self] {
        if (!self) return;
        // Applies a mute choice that SetMute may have stored before the service was ready.
        Service().SetMuted(self->mIsMuted);
        self->BaseAdsAdapter::Init(nullptr);
    };
    l.loaded = [self](engine::AdFormat f, const std::string& unit) {
        if (self) self->OnLoaded(TypeOf(f), unit);
    };
    l.loadFailed = [self](engine::AdFormat f, const std::string& unit, const engine::AdError& e) {
        if (self) self->OnLoadFailed(TypeOf(f), unit, e);
    };
    l.displayed = [self](engine::AdFormat f, const std::string&, const engine::AdInfo&) {
        if (self) self->OnDisplayed(TypeOf(f));
    };
    l.displayFailed = [self](engine::AdFormat f, const std::string&, const std::optional<engine::AdError>& e,
                             const std::optional<engine::AdInfo>& info) {
        if (self) self->OnDisplayFailed(TypeOf(f), e, info);
    };
    l.hidden = [self](engine::AdFormat f, const std::string&) {
        if (self) self->OnHidden(TypeOf(f));
    };
    l.clicked = [](engine::AdFormat f, const std::string&) {
        if (TrackingManager* tracking = TrackingManager::I()) tracking->TrackAdsClick(TypeOf(f));
    };
    l.rewardReceived = [self](const std::string&) {
        if (self) self->OnReward();
    };
    // A revenue event without ad info has no amount to report and is dropped; the currency is
    // always passed on as USD.
    l.revenuePaid = [self](engine::AdFormat f, const std::string&, const std::optional<engine::AdInfo>& info) {
        if (self && info) self->TrackAdRevenue(TypeOf(f), info->revenue, info->networkName, "USD");
    };
    Service().SetListener(std::move(l));
    Service().SetSdkKey(mConfig ? mConfig->Platform().MediationSDKKey : std::string());
    Service().Initialize();
}

// The value is kept as well as sent, because the initialized callback sends it again.
void MediationAdsAdapter::SetMute(bool muted) {
    mIsMuted = muted;
    Service().SetMuted(muted);
}

void MediationAdsAdapter::SetCustomUserId(const std::string& userId) { Service().SetUserId(userId); }

std::shared_ptr<AdStatusHandler> MediationAdsAdapter::CreateAdHandler(AdsType type, const std::string& unitId) {
    return std::make_shared<MediationAdStatusHandler>(type, unitId);
}

// The base does its part first, so its record of the download is in place before the service can
// answer. The result comes back later through OnLoaded or OnLoadFailed.
void MediationAdsAdapter::DownloadAd(const std::shared_ptr<AdStatusHandler>& unit) {
    BaseAdsAdapter::DownloadAd(unit);
    if (!unit) return;
    const std::string& id = unit->_Id();
    switch (unit->_Type()) {
    case AdsType::Banner: {
        const std::optional<float> f = DensityFactor();
        const int w = engine::Screen::Width();
        const int h = engine::Screen::Height();
        // In landscape the banner takes the width of the short edge: 1920x1080 at 320 dpi gives
        // floor(1080 / 2) = 540 units. In portrait, or with unknown density, no width is set here.
        if (f && w > h) Service().SetBannerWidth(id, std::floor(static_cast<float>(std::min(w, h)) / *f));
        Service().CreateBanner(id, MapPosition(mBannerPosition));
        break;
    }
    case AdsType::Interstitial: Service().Load(engine::AdFormat::Interstitial, id); break;
    case AdsType::RewardedVideo: Service().Load(engine::AdFormat::Rewarded, id); break;
    case AdsType::AppOpen: Service().Load(engine::AdFormat::AppOpen, id); break;
    default: break; // nothing to load: the base's time-out ends the attempt
    }
}

// ---- load events ----

void MediationAdsAdapter::OnLoaded(AdsType type, const std::string& unitId) {
    std::shared_ptr<AdStatusHandler> current = GetCurrentDownload(type);
    // Only a result for the unit now being downloaded goes through the base's download callback. A
    // result for another known unit just updates that unit and frees the kind's download slot; an
    // unknown id changes no unit.
    if (current && current->_Id() == unitId) {
        AdDownloadCallback(type, true, "", "");
    } else if (std::shared_ptr<AdStatusHandler> unit = FindUnit(unitId)) {
        unit->OnAdAvailabilityUpdate(true);
        ForceFreeCurrentDownload(type);
    }
    if (type != AdsType::Banner) return;
    // Applies the last show or hide request to the banner that has just loaded. It has to follow
    // the availability update above, because ShowAdsBanner returns early while the first banner
    // unit is unavailable.
    if (mBannerAdVisibility) ShowAdsBanner();
    else HideAdsBanner();
}

// Sorts results the same way as OnLoaded: a failure of the current download carries its code and
// message to the base, while one of another known unit only clears its availability and frees the
// slot.
void MediationAdsAdapter::OnLoadFailed(AdsType type, const std::string& unitId, const engine::AdError& error) {
    std::shared_ptr<AdStatusHandler> current = GetCurrentDownload(type);
    if (current && current->_Id() == unitId) {
        AdDownloadCallback(type, false, error.code, error.message);
    } else if (std::shared_ptr<AdStatusHandler> unit = FindUnit(unitId)) {
        unit->OnAdAvailabilityUpdate(false);
        ForceFreeCurrentDownload(type);
    }
}

// ---- banner ----

void MediationAdsAdapter::ShowAdsBanner() {
    // The wish is recorded even when no banner can be shown yet, so that OnLoaded can act on it
    // later. Listeners hear true only when the service is really asked to show the banner.
    mBannerAdVisibility = true;
    const auto& banners = DefaultList(AdsType::Banner);
    if (banners.empty() || !banners.front()->_Available()) return;
    Service().ShowBanner(banners.front()->_Id());
    AdsManager::EventOnBannerAdsChanged.Invoke(true);
}

void MediationAdsAdapter::HideAdsBanner() {
    mBannerAdVisibility = false;
    AdsManager::EventOnBannerAdsChanged.Invoke(false);
    const auto& banners = DefaultList(AdsType::Banner);
    if (!banners.empty()) Service().HideBanner(banners.front()->_Id());
}

// A visible banner is moved at once; otherwise the position is only stored, and DownloadAd uses it
// when it creates the banner.
void MediationAdsAdapter::SetBannerPosition(BannerPosition position) {
    const auto& banners = DefaultList(AdsType::Banner);
    if (mBannerAdVisibility && !banners.empty()) Service().UpdateBannerPosition(banners.front()->_Id(), MapPosition(position));
    mBannerPosition = position;
}

// Centres the banner on the given point and then pushes it inside the safe area. Pixels are
// divided by the density factor first, since the service takes density-independent units. Nothing
// happens while the density is unknown or no banner unit exists.
void MediationAdsAdapter::SetBannerPosition(float x, float y) {
    const std::optional<float> factor = DensityFactor();
    const auto& banners = DefaultList(AdsType::Banner);
    if (!factor || banners.empty()) return;
    const float f = *factor;
    const float sw = static_cast<float>(engine::Screen::Width());
    const float sh = static_cast<float>(engine::Screen::Height());
    const engine::PixelRect safe = engine::Screen::SafeArea();
    const float w = std::floor(std::min(sw, sh) / f);
    const float h = std::floor(Service().AdaptiveBannerHeight(w));
    const float left = std::floor(safe.x / f);
    const float right = std::floor((safe.x + safe.w) / f);
    // The safe area's y is measured from the bottom edge, while the banner's is measured from the
    // top, so both edges are flipped. With a height of 1920, safe.y 60, safe.h 1800 and a factor
    // of 2, top is 30 and bottom is 930.
    const float top = std::floor((sh - (safe.y + safe.h)) / f);
    const float bottom = std::floor((sh - safe.y) / f);
    float bx = std::floor(x / f - w / 2.0f);
    // The right edge is tested first and wins when the banner is wider than the safe area. For
    // example, x = 1000 with a factor of 2 and w = 540 gives bx = 230; with right = 540 the end at
    // 770 is too far, so bx becomes 0.
    if (bx + w > right) bx = right - w;
    else if (bx < left) bx = left;
    float by = std::floor(y / f - h / 2.0f);
    if (by + h > bottom) by = bottom - h;
    else if (by < top) by = top;
    Service().UpdateBannerPosition(banners.front()->_Id(), bx, by);
}

// ---- full-screen shows ----

bool MediationAdsAdapter::BeginShow(AdsType type, ResultCallback& stored, ResultCallback callback, const std::string& unitId) {
    if (!UnitAvailable(unitId, type)) return false;
    stored = std::move(callback);
    mCurrentFullscreenAd = PickAvailable(unitId, type);
    return mCurrentFullscreenAd != nullptr;
}

bool MediationAdsAdapter::ShowAdsInterstitial(ResultCallback callback, const std::string& unitId) {
    if (!BeginShow(AdsType::Interstitial, mInterstitialAdCallback, std::move(callback), unitId)) return false;
    // The timer must run before Show is called. If the service confirmed the display from inside
    // Show, a timer started afterwards would miss its StopTimeout and later report a failure for
    // an ad that had been shown.
    RestartTimeout(AdsType::Interstitial);
    Service().Show(engine::AdFormat::Interstitial, mCurrentFullscreenAd->_Id());
    return true;
}

bool MediationAdsAdapter::ShowAdsReward(ResultCallback callback, const std::string& unitId) {
    if (!BeginShow(AdsType::RewardedVideo, mRewardAdCallback, std::move(callback), unitId)) return false;
    // Clears a reward left from an earlier ad, which would otherwise count for this one.
    mHaveRewarded = false;
    RestartTimeout(AdsType::RewardedVideo);
    Service().Show(engine::AdFormat::Rewarded, mCurrentFullscreenAd->_Id());
    return true;
}

bool MediationAdsAdapter::ShowAdAppOpen(ResultCallback callback, const std::string& unitId) {
    if (!BeginShow(AdsType::AppOpen, mAppOpenCallback, std::move(callback), unitId)) return false;
    // An app-open display that is never confirmed would block every later ad: it gets the same time-out.
    RestartTimeout(AdsType::AppOpen);
    Service().Show(engine::AdFormat::AppOpen, mCurrentFullscreenAd->_Id());
    return true;
}

// Stops the kind's old timer before starting a new one, so an earlier show cannot time out the
// current one. The frame number at the start is handed over for the frame check.
void MediationAdsAdapter::RestartTimeout(AdsType type) {
    StopTimeout(type);
    engine::RoutineHandle handle = StartCoroutine(CRDisplayTimeout(type, engine::Time::FrameCount()));
    if (type == AdsType::Interstitial) mAdsInterstitialTimeoutThread = handle;
    else if (type == AdsType::RewardedVideo) mAdsRewardTimeoutThread = handle;
    else mAdsAppOpenTimeoutThread = handle;
}

// Kinds other than interstitial and rewarded use the app-open timer, matching the choice in
// RestartTimeout.
void MediationAdsAdapter::StopTimeout(AdsType type) {
    engine::RoutineHandle& handle = type == AdsType::Interstitial    ? mAdsInterstitialTimeoutThread
                                    : type == AdsType::RewardedVideo ? mAdsRewardTimeoutThread
                                                                     : mAdsAppOpenTimeoutThread;
    handle.Stop();
    handle = {};
}

engine::Routine MediationAdsAdapter::CRDisplayTimeout(AdsType type, int64_t shownFrame) {
    // Waits 14 times 0.5 s and then until more than 90 frames have passed since the show. If those
    // 7 s covered only 70 frames, it waits 21 more, so a stalled game gets frames in which to
    // receive the confirmation.
    for (int i = 0; i < TimeoutHalfSeconds; ++i) co_await engine::WaitRealSeconds(0.5);
    while (engine::Time::FrameCount() - shownFrame <= TimeoutFrames) co_await engine::NextFrame();
    OnDisplayFailed(type, std::nullopt, std::nullopt);
}

// Marks the ad as used up and drops the pointer. With no current ad it does nothing, so the hidden
// and failed paths can both call it.
void MediationAdsAdapter::ForgetCurrentUnit() {
    if (mCurrentFullscreenAd) mCurrentFullscreenAd->OnAdAvailabilityUpdate(false);
    mCurrentFullscreenAd = nullptr;
}

// The service has confirmed the display, so the guard goes up and the timer stops; from here the
// ad may run for as long as it likes. App-open ads leave the game's volume alone.
void MediationAdsAdapter::OnDisplayed(AdsType type) {
    if (type == AdsType::Banner) return;
    if (type != AdsType::AppOpen) engine::AudioListener::SetVolume(0.0f);
    FullscreenAdShowing(true);
    if (type == AdsType::RewardedVideo) mHaveRewarded = false;
    StopTimeout(type);
    AdsManager::EventOnFullScreenAdsShown.Invoke();
    AdDisplayResultCallback(type, true, "", "");
}

void MediationAdsAdapter::OnReward() { mHaveRewarded = true; }

// Ends a full-screen ad. Interstitial and app-open ads report true as soon as they close, while a
// rewarded ad's result depends on whether OnReward has run. The volume returns to 1, not to an
// earlier value.
void MediationAdsAdapter::OnHidden(AdsType type) {
    if (type == AdsType::Banner) return;
    if (type == AdsType::RewardedVideo) {
        engine::AudioListener::SetVolume(1.0f);
        ForgetCurrentUnit();
        if (mHaveRewarded) {
            FullscreenAdShowing(false);
            mHaveRewarded = false;
            // The exchange empties the stored callback before it runs, so it is called once, and a
            // new callback stored from inside it is not overwritten.
            if (ResultCallback cb = std::exchange(mRewardAdCallback, nullptr)) cb(true);
            return;
        }
        // The reward event may come after the hidden event, so no result is given yet. The guard
        // stays up until the check finishes, and an older check is stopped so that two cannot
        // compete for the same callback.
        mDelayRewardCheckThread.Stop();
        mDelayRewardCheckThread = StartCoroutine(CRDelayRewardCheck());
        return;
    }
    ResultCallback& stored = type == AdsType::Interstitial ? mInterstitialAdCallback : mAppOpenCallback;
    if (type == AdsType::Interstitial) engine::AudioListener::SetVolume(1.0f);
    // The flag stays up while the caller hears the result, so it cannot start another ad from there.
    if (ResultCallback cb = std::exchange(stored, nullptr)) cb(true);
    ForgetCurrentUnit();
    FullscreenAdShowing(false);
}

engine::Routine MediationAdsAdapter::CRDelayRewardCheck() {
    double waited = 0.0;
    // Polls in steps of 0.03 s: 33 steps make 0.99 s, so a 34th is needed and the longest wait is
    // about 1.02 s. The small margin keeps rounding in the sum from adding a step.
    while (waited < LateRewardSeconds - 1e-9) {
        co_await engine::WaitRealSeconds(LateRewardStep);
        waited += LateRewardStep;
        if (mHaveRewarded) {
            FullscreenAdShowing(false);
            mHaveRewarded = false;
            if (ResultCallback cb = std::exchange(mRewardAdCallback, nullptr)) cb(true);
            co_return;
        }
    }
    // No reward came in time, so the caller hears false.
    FullscreenAdShowing(false);
    if (ResultCallback cb = std::exchange(mRewardAdCallback, nullptr)) cb(false);
}

// Reached both from the service and from the display timer, which passes neither error nor info.
// The caller hears false before the unit is forgotten and the guard lowered, and the base is told
// last.
void MediationAdsAdapter::OnDisplayFailed(AdsType type, const std::optional<engine::AdError>& error,
                                          const std::optional<engine::AdInfo>& info) {
    if (type == AdsType::Banner) return;
    if (type != AdsType::AppOpen) engine::AudioListener::SetVolume(1.0f);
    ResultCallback& stored = type == AdsType::Interstitial    ? mInterstitialAdCallback
                             : type == AdsType::RewardedVideo ? mRewardAdCallback
                                                              : mAppOpenCallback;
    if (ResultCallback cb = std::exchange(stored, nullptr)) cb(false);
    ForgetCurrentUnit();
    FullscreenAdShowing(false);
    // Without an error the code is "-1" and the message is the network name, or empty when there
    // is no info either, as after a time-out.
    if (error) AdDisplayResultCallback(type, false, error->code, error->message);
    else AdDisplayResultCallback(type, false, "-1", info ? info->networkName : std::string());
}

} // namespace KFramework::Ads
