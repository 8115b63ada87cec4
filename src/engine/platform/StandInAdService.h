#pragma once
// The desktop ad service: no network, no ad network. It answers like a mediation service would, from the
// settings below (read at every call, so --set works), and shows a clearly labelled overlay
// (StandInAdOverlay) in place of an ad, and a labelled strip (assets/UI/Ads/StandInBanner.json) for the
// banner.
//
//   ads.standin.load_seconds   real seconds before a load answers (1)
//   ads.standin.load           ok | fail | silent: how a load answers (silent: never)
//   ads.standin.fill.<kind>    false: loads of that kind (banner, interstitial, rewarded, appopen) fail "NO_FILL"
//   ads.standin.show           ok | fail | silent: the overlay, a display failure, or nothing at all
//   ads.standin.seconds        the overlay's countdown in real seconds (5); its end is a full watch
//   ads.standin.auto_close     the overlay closes itself at the countdown's end (default: on headless)
//
// Every ad it shows earns 0 "USD" from the network "standin". A malformed setting is one error naming the
// key, and its default is used.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/AdMediation.h"

namespace engine {

class GameObject;
class Settings;
class StandInAdOverlay;

struct StandInAdSettings {
    enum class Answer { Ok, Fail, Silent };
    double loadSeconds = 1.0;
    Answer load = Answer::Ok;
    Answer show = Answer::Ok;
    double seconds = 5.0;
    bool autoClose = false;
    std::map<AdFormat, bool> fill{{AdFormat::Banner, true}, {AdFormat::Interstitial, true},
                                  {AdFormat::Rewarded, true}, {AdFormat::AppOpen, true}};

    // Every malformed value is one message in *errors ("settings: ads.standin.load: ..."), its default kept.
    static StandInAdSettings Read(const Settings& settings, bool headless, std::vector<std::string>* errors);
};

class StandInAdService : public AdMediation {
public:
    static constexpr const char* kNetwork = "standin";
    static constexpr const char* kBannerTemplate = "UI/Ads/StandInBanner";

    StandInAdService(std::shared_ptr<const Settings> settings, bool headless);
    ~StandInAdService() override;

    void SetSdkKey(const std::string& key) override { mHasKey = !key.empty(); }
    void Initialize() override;
    bool IsInitialized() const override { return mInitialized; }
    void SetMuted(bool muted) override { mMuted = muted; }
    bool IsMuted() const override { return mMuted; }
    void SetUserId(const std::string& userId) override { mUserId = userId; }
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit) override;
    void SetBannerWidth(const std::string& unit, float width) override;
    void CreateBanner(const std::string& unit, AdBannerPosition position) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void UpdateBannerPosition(const std::string& unit, AdBannerPosition position) override;
    void UpdateBannerPosition(const std::string& unit, float x, float y) override;
    float AdaptiveBannerHeight(float width) const override { return width >= 728.0f ? 90.0f : 50.0f; }

    // The overlay on screen, or null.
    StandInAdOverlay* Overlay() const;
    // The banner strip, or null before the first show.
    GameObject* BannerStrip() const;
    // The settings as they read now (malformed values logged once each).
    StandInAdSettings CurrentSettings() const;

private:
    void PlaceBanner();

    std::shared_ptr<const Settings> mSettings;
    bool mHeadless = false;
    bool mInitialized = false;
    bool mMuted = false;
    bool mHasKey = false;
    std::string mUserId;
    std::set<std::string> mReady;
    std::map<std::string, int> mLoadSerial;
    mutable std::set<std::string> mReported;
    Ref<StandInAdOverlay> mOverlay;
    Ref<GameObject> mBanner;
    std::string mBannerUnit;
    AdBannerPosition mBannerPosition = AdBannerPosition::BottomCenter;
    bool mBannerAt = false;
    float mBannerX = 0.0f;
    float mBannerY = 0.0f;
    float mBannerWidth = 0.0f;
};

} // namespace engine
