#pragma once
// The ad-mediation service: start with an SDK key, load, ask and show interstitial, rewarded and app-open
// ads per ad unit, banners (create, show, hide, place, adaptive height), mute and a user id. What the ads
// do is reported through the listener: loaded, load failed, displayed, display failed, hidden, clicked,
// reward received and revenue paid.
//
// Every event reaches the listener on the main thread through the main-thread queue, never inside the call
// that caused it. StandInAdService is the desktop service (a labelled overlay, no network);
// ScriptedAdService is the test double.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
// "banner", "interstitial", "rewarded", "appopen" (the names the settings use).
const char* AdFormatKey(AdFormat format);
// "BANNER", "INTERSTITIAL", "REWARDED", "APP OPEN" (what the stand-in shows).
const char* AdFormatLabel(AdFormat format);

enum class AdBannerPosition { TopCenter, BottomCenter, TopLeft, TopRight, BottomLeft, BottomRight, Centered,
                              CenterLeft, CenterRight };

struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0.0;
};

struct AdError {
    std::string code;
    std::string message;
};

// Handlers left empty are not called.
struct AdMediationListener {
    std::function<void()> initialized;
    std::function<void(AdFormat, const std::string& unit)> loaded;
    std::function<void(AdFormat, const std::string& unit, const AdError&)> loadFailed;
    std::function<void(AdFormat, const std::string& unit, const AdInfo&)> displayed;
    std::function<void(AdFormat, const std::string& unit, const std::optional<AdError>&, const std::optional<AdInfo>&)>
        displayFailed;
    std::function<void(AdFormat, const std::string& unit)> hidden;
    std::function<void(AdFormat, const std::string& unit)> clicked;
    std::function<void(const std::string& unit)> rewardReceived;
    std::function<void(AdFormat, const std::string& unit, const std::optional<AdInfo>&)> revenuePaid;
};

class AdMediation {
public:
    virtual ~AdMediation();

    void SetListener(AdMediationListener listener) { mShared->listener = std::move(listener); }

    virtual void SetSdkKey(const std::string& key) = 0;
    // Answers with the listener's `initialized`.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool IsMuted() const = 0;
    virtual void SetUserId(const std::string& userId) = 0;

    // Interstitial, rewarded and app-open ads (a banner loads when it is created).
    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    virtual void Show(AdFormat format, const std::string& unit) = 0;

    // Banners; the width is in density-independent units.
    virtual void SetBannerWidth(const std::string& unit, float width) = 0;
    virtual void CreateBanner(const std::string& unit, AdBannerPosition position) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void UpdateBannerPosition(const std::string& unit, AdBannerPosition position) = 0;
    // Density-independent units from the top-left corner.
    virtual void UpdateBannerPosition(const std::string& unit, float x, float y) = 0;
    virtual float AdaptiveBannerHeight(float width) const = 0;

protected:
    AdMediation();
    // Runs `event` with the listener on the main thread, from the next frame on; nothing once the service is
    // gone. With a delay, on the first frame at which that much real time has passed.
    void Post(std::function<void(const AdMediationListener&)> event, double realDelaySeconds = 0.0) const;

private:
    struct Shared {
        AdMediationListener listener;
    };
    std::shared_ptr<Shared> mShared;
};

} // namespace engine
