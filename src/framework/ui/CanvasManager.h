#pragma once
// The menu stack. It sits on the game's root canvas and builds, under it, "UI" (the four layer containers
// Background, Menu, Popup, AlwaysOnTop) and "Ads" (a strip kept for a banner). Screens open and close by
// identifier, the path of their template under DefaultDataPath ("UI/" + "Popup/MessagePopup"); closed
// screens wait, inactive, in a cache per identifier and are reused by the next push.
//
// Each frame the topmost Menu-layer screen counts its front time (real seconds, popups above it do not
// stop it), and the first key press after a 0.15 s gate goes to the topmost open screen of the highest
// layer: Escape to HandleSafeChoice, Return to HandleNextChoice, anything else to HandleOtherKeys. Keys go
// nowhere while the loading overlay is up or the window has no focus.
//
// Errors: an identifier without a template (or whose root carries no screen) throws UIError from Push; the
// identifier keeps an empty cache entry. Errors in a screen's Init or Pop reach the caller too.
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/singleton/SingletonMono.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/InitParams.h"
#include "framework/ui/eUILayer.h"

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Canvas;
class RectTransform;
} // namespace ui
} // namespace engine

namespace KFramework {

class UIError : public std::runtime_error {
public:
    explicit UIError(const std::string& what) : std::runtime_error(what) {}
};

class CanvasManager : public SingletonMono<CanvasManager> {
public:
    using MenuCallback = std::function<void(BaseUIMenu*)>;
    using MenuRef = engine::Ref<BaseUIMenu>;

    static constexpr float KeyGateSeconds = 0.15f;

    // ---- static state (lives for the whole run; ResetForTests clears it) ----
    inline static std::string DefaultDataPath;
    // Closed instances per identifier, last closed on top (the back of the vector).
    inline static std::map<std::string, std::vector<MenuRef>> UICached;
    // Open screens per layer, oldest first.
    inline static std::array<std::vector<MenuRef>, kUILayerCount> OpenedUIStack;
    inline static engine::Ref<engine::GameObject> sSystemLoadingPopup;
    inline static MenuCallback EventOnMenuPushed;
    inline static MenuCallback EventOnMenuPopped;
    // Raised when a tracked screen of the Menu layer closes, with the seconds it was in front. Analytics
    // subscribes when the program starts (services/TrackingManager.cpp); a subscription lasts for the whole
    // program, so resets keep it.
    using TrackedMenuListener = std::function<void(const std::string& identifier, float activeSeconds)>;
    static void AddTrackedMenuPoppedListener(TrackedMenuListener listener);

    static engine::ui::Canvas* UICanvas();
    static float ScreenScale() { return sScreenScale; }
    static void ScreenScale(float value) { sScreenScale = value; }
    static engine::ui::RectTransform* UIRectTrans();
    static engine::ui::RectTransform* AdsRectTrans();
    static engine::Camera* RenderCamera();

    // ---- opening and closing ----
    // Sets the prefix and opens the first screen (the manager is made when there is none).
    static BaseUIMenu* Init(const std::string& prefix, const std::string& identifier);
    static BaseUIMenu* Push(const std::string& identifier, const OptionalInitParams& initParams = std::nullopt);
    // Builds a closed instance unless one is cached; returns it, or null when one was ready.
    static BaseUIMenu* TryCacheUI(const std::string& identifier);
    // Opens the top cached instance (one must be cached).
    static BaseUIMenu* PushNoneCache(const std::string& identifier, const OptionalInitParams& initParams);
    // Closes that screen (into its cache, or destroyed); false when it is not open.
    static bool PopSelf(BaseUIMenu* screen, bool destroy);
    // Closes the first open screen of that identifier (layers 0 to 3, oldest first) without its own Pop.
    static bool Pop(const std::string& identifier);
    // Every open screen of the layer, topmost first, through its own Pop.
    static void PopAllLayer(eUILayer layer);
    static void PopTop(eUILayer layer);

    // ---- finding screens ----
    // The open instance, else the top cached one (not opened); null when neither. The flag is not used.
    static BaseUIMenu* GetMenu(const std::string& identifier, bool autoCreated = false);
    static BaseUIMenu* IsSpecificUIShown(const std::string& identifier);
    // Topmost screen of the highest non-empty layer at or below topLayer.
    static BaseUIMenu* GetCurrentMenu(eUILayer topLayer);
    static BaseUIMenu* GetCurrentMenu(int topLayer);
    static BaseUIMenu* GetCurrentMenuByLayer(eUILayer layer);
    static bool IsPopupShown();
    static int GetUIStackCount(eUILayer layer);
    // Layer 0 first, oldest first within a layer.
    static std::vector<BaseUIMenu*> GetAllOpenedUI();

    // ---- cache ----
    // Files an existing screen (identifier defaults to its object's name) and deactivates it.
    static void AddUIToCache(BaseUIMenu* screen);
    // Destroys cached instances marked _canDestroy; drops identifiers left with nothing.
    static void DestroyAllUICanDestroy();

    // ---- loading overlay ----
    static void ShowSystemLoadingPopup(bool show);
    static bool IsSystemLoadingScreenShowing();

    // ---- awaitable twins (the flag is ignored) ----
    static engine::Task<MenuRef> TryCacheUIAsync(std::string identifier, bool flag, bool deactivate);
    static engine::Task<MenuRef> PushAsync(std::string identifier, OptionalInitParams initParams, bool flag);
    static void PushAsync(std::string identifier, OptionalInitParams initParams, bool flag, MenuCallback callback);
    static engine::Task<MenuRef> InitAsync(std::string prefix, std::string identifier, bool flag);
    static void InitAsync(std::string prefix, std::string identifier, bool flag, MenuCallback callback);

    // ---- banner strip and full-screen rects ----
    // Frees a strip of `height` canvas units at the top or bottom of "UI" and puts "Ads" over it.
    static void SetAdsBannerSize(bool top, float height);
    // The same for one layer container only.
    static void SetAdsBannerSize(eUILayer layer, bool top, float height);
    // height = ceiling of ("Ads" width x ratio).
    static void SetAdsBannerSizeByRatio(bool top, float ratio);
    static void SetBannerBackgroundColor(float r, float g, float b, float a);
    static void SetBannerBackgroundSprite(const std::string& sprite);
    static void SetFullScreenRect(engine::ui::RectTransform* rect);
    static void SetRenderCamera(engine::Camera* camera);

    // ---- the operating system's dialogs ----
    // Answers the dialog instead of showing one (tests; headless runs without it answer "no" at once).
    using DialogHandler = std::function<bool(const std::string& title, const std::string& message,
                                             const std::vector<std::string>& buttons)>;
    inline static DialogHandler SystemDialogHandler;
    static void OpenSystemPopupInfo(const std::string& title, const std::string& message, const std::string& ok,
                                    std::function<void()> callback);
    static void OpenSystemPopupConfirm(const std::string& title, const std::string& message, const std::string& yes,
                                       const std::string& no, std::function<void(bool)> callback);

    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;

private:
    static CanvasManager& Manager();
    static void Prune();
    static engine::GameObject* LayerContainer(eUILayer layer);
    static engine::GameObject* Staging();
    static engine::Routine CRCallback(engine::Task<MenuRef> task, MenuCallback callback);
    static bool ShowDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons);
    void HandleKeys();

    inline static float sScreenScale = 1.0f;
    inline static engine::Ref<engine::ui::Canvas> sCanvas;
    inline static engine::Ref<engine::ui::RectTransform> sUIRect;
    inline static engine::Ref<engine::ui::RectTransform> sAdsRect;
    inline static std::array<engine::Ref<engine::GameObject>, kUILayerCount> sLayers;
    inline static engine::Ref<engine::GameObject> sStaging;
    inline static engine::Ref<engine::Camera> sRenderCamera;

    double mLastKeyTime = -1.0;
};

} // namespace KFramework
