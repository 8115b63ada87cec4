#pragma once
// The launch screen ("Popup/FlashScreenPopup"), the first screen of every run. While start-up loads the
// tables and saved blocks behind it, it animates its loading dots and bar, opens and closes the common
// screens once so they are built and cached, on a first run has the first battle prepared, waits (online)
// for an app-open ad, then hands over to the hub and destroys itself. It sits on the AlwaysOnTop layer:
// the hub's push closes every popup, and the warm-up pushes a Menu-layer screen too.
//
// isLoading tells the rest of the game that start-up is still on screen: the common popups skip their
// Init and a resume asks for no interstitial while it is set. Only this screen clears it. It is the
// framework's flag (KFramework::StartupScreen::isLoading), so the folders below the boot can read it.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByTween.h"
#include "framework/ui/StartupScreen.h"

class EditHeroMenu;

class FlashScreenPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/FlashScreenPopup";
    inline static const std::string AdsOpenReason = "Show ads open when init game";
    static constexpr int AppOpenChecks = 3;
    static constexpr float AppOpenRetrySeconds = 3.0f;

    inline static bool& isLoading = KFramework::StartupScreen::isLoading;

    KFramework::OpenOrHideByTween eventAnimPopup;
    engine::Ref<engine::ui::Text> textDots;
    engine::Ref<engine::ui::Image> imgBarLoading;
    KF_FIELDS_DERIVED(FlashScreenPopup, BaseUIMenu, eventAnimPopup, textDots, imgBarLoading)

    // The screens the warm-up opens, in order (two of them only when their event is unlocked).
    static const std::vector<std::string>& WarmUpMenus();

    void Init(const KFramework::OptionalInitParams& initParams) override;
    // The hand-over: waits for the hub, lets the data load, then gives the hub the screen and closes.
    engine::Routine LoadingGame();
    // The progress steps, the warm-up and the app-open ad.
    engine::Task<void> LoadingDatas();
    // Starts the warm-up.
    void LoadingTheMenu();
    // Animates the bar to that fraction of its full width over 0.25 to 1 s (real time).
    void PlayAnimProgress(float percent);
    // Uniform in [x, y], both ends included.
    static float RandomDuration(glm::vec2 minMax);

    float MaxWidth() const { return mMaxWidth; }
    bool IsLoadingAllMenu() const { return mIsLoadingAllMenu; }
    // Screens the warm-up tried to open so far, and those it opened and closed again.
    const std::vector<std::string>& WarmUpTried() const { return mWarmUpTried; }
    const std::vector<std::string>& WarmedUp() const { return mWarmedUp; }

protected:
    void Awake() override;

private:
    engine::Routine CRLoadingTheMenu();
    void StartDots();
    void StopDots();

    bool mIsLoadingAllMenu = true;
    float mMaxWidth = 0.0f;
    std::vector<std::string> mWarmUpTried;
    std::vector<std::string> mWarmedUp;
};
