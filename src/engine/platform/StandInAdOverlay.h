#pragma once
// The stand-in ad on screen (assets/UI/Ads/StandInAd.json): "STAND-IN AD", the ad's kind, "No ad network
// is contacted", a countdown on real time and a CLOSE button that works at once. It takes every pointer
// (it is the topmost canvas) but pauses nothing. A tap on the body counts as a click on the ad. The
// countdown's end is a full watch; with auto-close the overlay then closes itself.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/platform/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

class StandInAdOverlay : public Component {
public:
    static constexpr const char* kTemplate = "UI/Ads/StandInAd";
    static constexpr int kSortingOrder = 32000;

    Ref<ui::Text> textKind;
    Ref<ui::Text> textCountdown;
    Ref<ui::Button> buttonClose;
    Ref<ui::Button> buttonBody;
    KF_FIELDS(StandInAdOverlay, textKind, textCountdown, buttonClose, buttonBody)

    struct Handlers {
        std::function<void()> watched; // the countdown reached its end
        std::function<void()> closed;  // the overlay went away (CLOSE, or auto-close)
        std::function<void()> clicked; // the body was tapped
    };

    // Builds the overlay on its own topmost canvas; null (logged) when the template cannot be built.
    static StandInAdOverlay* Open(AdFormat format, double seconds, bool autoClose, Handlers handlers);

    double Remaining() const { return mRemaining; }
    bool Watched() const { return mWatched; }
    // CLOSE: ends the ad, watched or not.
    void Close();

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowCountdown();

    AdFormat mFormat = AdFormat::Interstitial;
    double mRemaining = 0.0;
    bool mAutoClose = false;
    bool mWatched = false;
    bool mClosed = false;
    Handlers mHandlers;
};

} // namespace engine
