/*
 * Builds screens from templates, opens them on per-layer stacks and returns them to a cache when
 * they close. Push makes sure an instance waits in UICached, then moves it to the end of its
 * layer's list in OpenedUIStack; PopSelf takes it off and caches or destroys it. Both containers
 * hold references that turn empty when a screen is destroyed, so Prune runs before they are read.
 * Manager() must come before work that needs the canvas tree. Each frame Update adds to the front
 * screen's time and hands key presses to the topmost screen.
 */
#include "framework/ui/CanvasManager.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ProcessState.h"
#include "framework/ui/SystemLoadingPopup.h"
#include "framework/ui/UIRoutineHost.h"

KF_REGISTER_COMPONENT(KFramework::CanvasManager)

namespace KFramework {

namespace {

engine::GameObject* MakeFullScreen(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    CanvasManager::SetFullScreenRect(engine::ui::RectTransform::Ensure(o));
    return o;
}

// Built on first use, so listeners can be added even during static initialisation. ResetForTests
// leaves this list as it is.
std::vector<CanvasManager::TrackedMenuListener>& TrackedMenuListeners() {
    static std::vector<CanvasManager::TrackedMenuListener> listeners;
    return listeners;
}

bool RegisterReset() {
    // The static initialiser runs once, so calling this from both Manager and Awake adds a single
    // reset.
    static const bool done = (ProcessState::AddReset([] { CanvasManager::ResetForTests(); }), true);
    return done;
}

} // namespace

// ---- state ----------------------------------------------------------------------------------------------

void CanvasManager::AddTrackedMenuPoppedListener(TrackedMenuListener listener) {
    TrackedMenuListeners().push_back(std::move(listener));
}

void CanvasManager::ResetForTests() {
    DefaultDataPath.clear();
    UICached.clear();
    for (auto& layer : OpenedUIStack) layer.clear();
    sSystemLoadingPopup.Reset();
    EventOnMenuPushed = nullptr;
    EventOnMenuPopped = nullptr;
    SystemDialogHandler = nullptr;
    sScreenScale = 1.0f;
    sCanvas.Reset();
    sUIRect.Reset();
    sAdsRect.Reset();
    for (auto& l : sLayers) l.Reset();
    sStaging.Reset();
    sRenderCamera.Reset();
}

engine::ui::Canvas* CanvasManager::UICanvas() { return sCanvas.Get(); }
engine::ui::RectTransform* CanvasManager::UIRectTrans() { return sUIRect.Get(); }
engine::ui::RectTransform* CanvasManager::AdsRectTrans() { return sAdsRect.Get(); }
engine::Camera* CanvasManager::RenderCamera() { return sRenderCamera.Get(); }

CanvasManager& CanvasManager::Manager() {
    // The reset is in place before any shared state is filled.
    RegisterReset();
    CanvasManager* m = I();
    // A manager whose canvas went away (its scene was unloaded) cannot hold screens: make the tree again.
    if (!sUIRect || !sLayers[0]) m->Awake();
    return *m;
}

void CanvasManager::Awake() {
    RegisterReset();
    engine::GameObject* self = GetGameObject();
    engine::ui::Canvas* canvas = self->GetComponent<engine::ui::Canvas>();
    // Made on demand, the manager brings its own canvas.
    if (!canvas) canvas = self->AddComponent<engine::ui::Canvas>();
    sCanvas.Reset(canvas);
    engine::ui::RectTransform::Ensure(self);

    // The layers live under "UI" and the banner beside it, so the screens can be shrunk without
    // moving the strip.
    engine::GameObject* ui = MakeFullScreen("UI", self);
    sUIRect.Reset(engine::ui::RectTransform::Of(ui));
    engine::GameObject* ads = MakeFullScreen("Ads", self);
    sAdsRect.Reset(engine::ui::RectTransform::Of(ads));
    // Containers are made in enum order, so their sibling order follows the layer numbers. The
    // open lists start empty because the new containers hold no screens.
    for (int i = 0; i < kUILayerCount; ++i) {
        sLayers[static_cast<size_t>(i)].Reset(MakeFullScreen(UILayerName(static_cast<eUILayer>(i)), ui));
        OpenedUIStack[static_cast<size_t>(i)].clear();
    }
    // Forgets any earlier staging object, so the next Staging() call makes one under the current
    // canvas.
    sStaging.Reset();
    // Scale relative to a height of 1080: a canvas 1620 high gives 1.5.
    sScreenScale = canvas->CanvasSize().y / 1080.0f;
}

// The layer serves as an index without a check, so it must be a real one; TryCacheUI verifies the
// value from a template before calling.
engine::GameObject* CanvasManager::LayerContainer(eUILayer layer) { return sLayers[static_cast<size_t>(layer)].Get(); }

engine::GameObject* CanvasManager::Staging() {
    if (!sStaging) {
        // New screens are built asleep here and wake when they move to their layer.
        engine::GameObject* staging = MakeFullScreen("[Staging]", sCanvas->GetGameObject());
        staging->SetActive(false);
        sStaging.Reset(staging);
    }
    return sStaging.Get();
}

void CanvasManager::Prune() {
    for (auto& layer : OpenedUIStack)
        layer.erase(std::remove_if(layer.begin(), layer.end(), [](const MenuRef& r) { return !r; }), layer.end());
    // A cache list may end up empty while its key remains, so readers test both for the key and
    // for an empty list.
    for (auto& [id, stack] : UICached)
        stack.erase(std::remove_if(stack.begin(), stack.end(), [](const MenuRef& r) { return !r; }), stack.end());
}

// ---- opening and closing ----------------------------------------------------------------------------------

BaseUIMenu* CanvasManager::Init(const std::string& prefix, const std::string& identifier) {
    Manager();
    // Must be set before Push, which joins it directly to the identifier: "UI/" and "Shop" load
    // "UI/Shop". It stays in force for later pushes.
    DefaultDataPath = prefix;
    return Push(identifier, std::nullopt);
}

BaseUIMenu* CanvasManager::Push(const std::string& identifier, const OptionalInitParams& initParams) {
    // The result is not needed: null only means that an instance is already waiting.
    TryCacheUI(identifier);
    return PushNoneCache(identifier, initParams);
}

BaseUIMenu* CanvasManager::TryCacheUI(const std::string& identifier) {
    Manager();
    Prune();
    auto& stack = UICached[identifier];
    // Null tells the caller that nothing was built. Failures to build throw UIError instead.
    if (!stack.empty()) return nullptr;

    const std::string path = DefaultDataPath + identifier;
    std::string error;
    auto templ = engine::Template::Load(path, &error);
    if (!templ) throw UIError("no screen template \"" + path + "\"" + (error.empty() ? "" : ": " + error));
    engine::GameObject* root = templ->Instantiate(Staging());
    if (!root) throw UIError("screen template \"" + path + "\" builds nothing");
    BaseUIMenu* screen = root->GetComponent<BaseUIMenu>();
    // -1 stands for a missing screen component, so one range test covers both a bad root and a bad
    // layer number.
    const int layer = screen ? static_cast<int>(screen->_UILayer) : -1;
    if (!screen || layer < 0 || layer >= kUILayerCount) {
        // Removes the half-built object before throwing, or it would stay behind under the staging
        // object.
        engine::Engine::I().DestroyImmediate(root);
        throw UIError(screen ? "screen \"" + path + "\": _UILayer " + std::to_string(layer) + " is not a layer"
                             : "screen template \"" + path + "\" has no screen component at its root");
    }
    // Its creation handlers run here when the template is active, before the identifier is set.
    root->SetParent(LayerContainer(screen->_UILayer), false);
    // Creation handlers may destroy the screen, so it is tested before its members are touched.
    if (!IsAlive(screen)) throw UIError("screen \"" + path + "\" was destroyed while it was built");
    screen->UIIdentifier = identifier;
    // Looked up again instead of using stack, since handlers run during the build could have
    // erased this key.
    UICached[identifier].push_back(MenuRef(screen));
    return screen;
}

BaseUIMenu* CanvasManager::PushNoneCache(const std::string& identifier, const OptionalInitParams& initParams) {
    Manager();
    Prune();
    auto it = UICached.find(identifier);
    if (it == UICached.end() || it->second.empty()) throw UIError("no cached screen \"" + identifier + "\" to open");
    // The last one cached is reused first. Prune has just removed dead references, so this one is
    // live.
    BaseUIMenu* screen = it->second.back().Get();
    // Taken off the cache before activation, so code run by the opening cannot be handed the same
    // instance again.
    it->second.pop_back();

    const eUILayer layer = screen->_UILayer;
    // A new Menu screen closes the popups that belong to what was showing before. This happens
    // before it is activated.
    if (layer == eUILayer::Menu && !OpenedUIStack[static_cast<size_t>(eUILayer::Popup)].empty()) PopAllLayer(eUILayer::Popup);
    screen->GetGameObject()->SetActive(true);
    // Listed before Init runs, so Init already finds the screen open and may even close it.
    OpenedUIStack[static_cast<size_t>(layer)].push_back(MenuRef(screen));
    screen->Init(initParams);
    screen->ResetActiveTime();
    // Moves it behind its siblings in the container's order, matching its place at the end of the
    // open list.
    screen->GetGameObject()->SetAsLastSibling();
    if (EventOnMenuPushed) EventOnMenuPushed(screen);
    return screen;
}

bool CanvasManager::PopSelf(BaseUIMenu* screen, bool destroy) {
    // A destroyed screen, or one that is not open, returns false without side effects, so closing
    // twice caches it only once.
    if (!IsAlive(screen)) return false;
    const int layer = static_cast<int>(screen->_UILayer);
    if (layer < 0 || layer >= kUILayerCount) return false;
    auto& list = OpenedUIStack[static_cast<size_t>(layer)];
    auto it = std::find_if(list.begin(), list.end(), [screen](const MenuRef& r) { return r.Get() == screen; });
    if (it == list.end()) return false;

    // Reported while MenuActiveTime still belongs to this opening; the next push sets it back to
    // zero.
    if (screen->_trackMenu && screen->_UILayer == eUILayer::Menu)
        for (const TrackedMenuListener& listener : TrackedMenuListeners())
            listener(screen->UIIdentifier, screen->MenuActiveTime);
    list.erase(it);
    if (destroy) {
        engine::Engine::I().Destroy(screen->GetGameObject());
    } else {
        screen->GetGameObject()->SetActive(false);
        // Goes on top of its identifier's list, so the next push of that identifier takes this
        // instance first.
        UICached[screen->UIIdentifier].push_back(MenuRef(screen));
    }
    if (EventOnMenuPopped) EventOnMenuPopped(screen);
    return true;
}

bool CanvasManager::Pop(const std::string& identifier) {
    BaseUIMenu* open = IsSpecificUIShown(identifier);
    // Calls PopSelf directly, so a screen's own Pop override does not run here, unlike in
    // PopAllLayer and PopTop.
    return open && PopSelf(open, false);
}

void CanvasManager::PopAllLayer(eUILayer layer) {
    Prune();
    // Works on a copy because each Pop changes the real list. Screens close from the top down, and
    // each reference is tested again since an earlier close may have destroyed a later one.
    const std::vector<MenuRef> snapshot = OpenedUIStack[static_cast<size_t>(layer)];
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (BaseUIMenu* s = it->Get()) s->Pop();
}

void CanvasManager::PopTop(eUILayer layer) {
    if (BaseUIMenu* top = GetCurrentMenuByLayer(layer)) top->Pop();
}

// ---- finding screens --------------------------------------------------------------------------------------

BaseUIMenu* CanvasManager::GetMenu(const std::string& identifier, bool) {
    // An open screen wins over a cached one, and nothing is built when neither exists. This call
    // also prunes, so the cached reference below is live.
    if (BaseUIMenu* open = IsSpecificUIShown(identifier)) return open;
    auto it = UICached.find(identifier);
    if (it != UICached.end() && !it->second.empty()) return it->second.back().Get();
    return nullptr;
}

BaseUIMenu* CanvasManager::IsSpecificUIShown(const std::string& identifier) {
    Prune();
    // With several open under one identifier, the lowest layer and then the earliest opened is
    // returned.
    for (auto& layer : OpenedUIStack)
        for (const MenuRef& r : layer)
            if (r && r->UIIdentifier == identifier) return r.Get();
    return nullptr;
}

BaseUIMenu* CanvasManager::GetCurrentMenu(int topLayer) {
    Prune();
    // Searches downward from topLayer and returns the newest screen of the first layer that has
    // one. Too large a number is cut to the last layer; a negative one finds nothing.
    for (int l = std::min(topLayer, kUILayerCount - 1); l >= 0; --l) {
        const auto& list = OpenedUIStack[static_cast<size_t>(l)];
        if (!list.empty()) return list.back().Get();
    }
    return nullptr;
}

BaseUIMenu* CanvasManager::GetCurrentMenu(eUILayer topLayer) { return GetCurrentMenu(static_cast<int>(topLayer)); }

BaseUIMenu* CanvasManager::GetCurrentMenuByLayer(eUILayer layer) {
    Prune();
    const auto& list = OpenedUIStack[static_cast<size_t>(layer)];
    return list.empty() ? nullptr : list.back().Get();
}

bool CanvasManager::IsPopupShown() { return GetUIStackCount(eUILayer::Popup) > 0; }

int CanvasManager::GetUIStackCount(eUILayer layer) {
    Prune();
    return static_cast<int>(OpenedUIStack[static_cast<size_t>(layer)].size());
}

std::vector<BaseUIMenu*> CanvasManager::GetAllOpenedUI() {
    Prune();
    std::vector<BaseUIMenu*> out;
    // Ordered from the lowest layer up, and within a layer from oldest to newest.
    for (auto& layer : OpenedUIStack)
        for (const MenuRef& r : layer) out.push_back(r.Get());
    return out;
}

// ---- cache ------------------------------------------------------------------------------------------------

void CanvasManager::AddUIToCache(BaseUIMenu* screen) {
    if (!IsAlive(screen)) return;
    // A screen that did not come from a template load here has no identifier yet, so its object
    // name becomes the key that Push will look for.
    if (screen->UIIdentifier.empty()) screen->UIIdentifier = screen->GetGameObject()->Name();
    UICached[screen->UIIdentifier].push_back(MenuRef(screen));
    screen->GetGameObject()->SetActive(false);
}

void CanvasManager::DestroyAllUICanDestroy() {
    Prune();
    // AddUIToCache does not take a screen off its open list, so a cached one can still be open and
    // must be spared.
    auto isOpen = [](BaseUIMenu* s) {
        const auto& list = OpenedUIStack[static_cast<size_t>(s->_UILayer)];
        return std::any_of(list.begin(), list.end(), [s](const MenuRef& r) { return r.Get() == s; });
    };
    std::vector<std::string> emptied;
    for (auto& [id, stack] : UICached) {
        std::vector<MenuRef> kept;
        bool lost = false;
        // Taken off the top one by one, the ones that stay go back in reverse order.
        while (!stack.empty()) {
            MenuRef r = stack.back();
            stack.pop_back();
            BaseUIMenu* s = r.Get();
            if (!s) continue;
            if (!s->_canDestroy || isOpen(s)) {
                kept.push_back(r);
            } else {
                engine::Engine::I().Destroy(s->GetGameObject());
                lost = true;
            }
        }
        // With A, B, C cached and B destroyed, the list becomes C, A, so the next push takes A
        // where it would have taken C.
        stack = std::move(kept);
        // Keys are collected and erased after the loop, because erasing from the map inside a
        // range loop would break its iterator.
        if (lost && stack.empty()) emptied.push_back(id);
    }
    for (const auto& id : emptied) UICached.erase(id);
}

// ---- loading overlay ----------------------------------------------------------------------------------------

void CanvasManager::ShowSystemLoadingPopup(bool show) {
    Manager();
    // Built on the first call, even one that hides it, and then only switched on and off. It sits
    // directly under the canvas, outside the layers, so the screen stacks do not know it.
    if (!sSystemLoadingPopup) {
        engine::GameObject* o = MakeFullScreen("SystemLoadingPopup", sCanvas->GetGameObject());
        o->AddComponent<SystemLoadingPopup>();
        sSystemLoadingPopup.Reset(o);
    }
    sSystemLoadingPopup->SetActive(show);
}

bool CanvasManager::IsSystemLoadingScreenShowing() {
    engine::GameObject* o = sSystemLoadingPopup.Get();
    return o != nullptr && o->ActiveSelf();
}

// ---- frame ------------------------------------------------------------------------------------------------

void CanvasManager::Update() {
    // Must come first: the last Menu entry is used below without a null test.
    Prune();
    const auto& menus = OpenedUIStack[static_cast<size_t>(eUILayer::Menu)];
    // Unscaled time keeps counting while the game is slowed or paused, and also while a popup
    // covers the menu.
    if (!menus.empty()) menus.back()->UpdateActiveTime(static_cast<float>(engine::Time::UnscaledDeltaTime()));
    HandleKeys();
}

void CanvasManager::HandleKeys() {
    // The loading overlay swallows keys, so a screen cannot be closed underneath it.
    if (IsSystemLoadingScreenShowing()) return;
    if (!engine::Engine::I().HasFocus()) return;
    engine::ui::EventSystem& events = engine::ui::EventSystem::Current();
    if (!events.AnyKeyDown()) return;
    const double now = engine::Time::UnscaledTime();
    // mLastKeyTime holds the moment the gate opens again, not the last press. After a press at 10
    // s it is 10 plus KeyGateSeconds, and the next press counts only once the clock has passed
    // that.
    if (!(mLastKeyTime < now)) return;
    // Presses inside the gate are dropped, not queued.
    mLastKeyTime = now + KeyGateSeconds;
    // Starts at AlwaysOnTop and goes down, so a popup gets the key before the menu beneath it.
    BaseUIMenu* target = GetCurrentMenu(eUILayer::AlwaysOnTop);
    if (!target) return;
    // One handler runs per press; Escape wins when Return is down too.
    if (events.GetKey(engine::ui::Key::Escape)) target->HandleSafeChoice();
    else if (events.GetKey(engine::ui::Key::Return)) target->HandleNextChoice();
    else target->HandleOtherKeys();
}

// ---- awaitable twins ------------------------------------------------------------------------------------

engine::Task<CanvasManager::MenuRef> CanvasManager::TryCacheUIAsync(std::string identifier, bool, bool deactivate) {
    Manager();
    Prune();
    auto it = UICached.find(identifier);
    // An empty reference means that an instance is already waiting, as null does in TryCacheUI. No
    // frame is spent in that case.
    if (it != UICached.end() && !it->second.empty()) co_return MenuRef();
    // The template request completes over a frame, like a load that does not block the frame.
    co_await engine::NextFrame();
    // Checks the cache again, so if another request filled it during the wait this yields null and
    // builds no second copy.
    BaseUIMenu* screen = TryCacheUI(identifier);
    // TryCacheUI leaves the screen as active as its template made it; this puts it to sleep until
    // it is pushed.
    if (screen && deactivate) screen->GetGameObject()->SetActive(false);
    co_return MenuRef(screen);
}

// The arguments are taken by value because the coroutine may resume after the caller's own
// variables are gone.
engine::Task<CanvasManager::MenuRef> CanvasManager::PushAsync(std::string identifier, OptionalInitParams initParams, bool flag) {
    co_await TryCacheUIAsync(identifier, flag, false);
    co_return MenuRef(PushNoneCache(identifier, initParams));
}

engine::Routine CanvasManager::CRCallback(engine::Task<MenuRef> task, MenuCallback callback) {
    MenuRef screen = co_await task;
    // Receives null if the screen no longer exists by the time the task ends.
    if (callback) callback(screen.Get());
}

void CanvasManager::PushAsync(std::string identifier, OptionalInitParams initParams, bool flag, MenuCallback callback) {
    // The routine belongs to UIRoutineHost, so the opening does not depend on the caller staying
    // alive.
    UIRoutineHost::I()->StartCoroutine(CRCallback(PushAsync(std::move(identifier), std::move(initParams), flag), std::move(callback)));
}

engine::Task<CanvasManager::MenuRef> CanvasManager::InitAsync(std::string prefix, std::string identifier, bool flag) {
    Manager();
    // TryCacheUI reads this shared prefix after the frame wait, so it must still hold this value
    // then.
    DefaultDataPath = prefix;
    co_return co_await PushAsync(std::move(identifier), std::nullopt, flag);
}

void CanvasManager::InitAsync(std::string prefix, std::string identifier, bool flag, MenuCallback callback) {
    Manager();
    DefaultDataPath = prefix;
    PushAsync(std::move(identifier), std::nullopt, flag, std::move(callback));
}

// ---- banner strip -----------------------------------------------------------------------------------------

namespace {

void FreeStrip(engine::ui::RectTransform* rect, bool top, float height) {
    if (!rect) return;
    // Stretches over the parent and then pulls in one edge: a height of 100 at the top sets the
    // upper offset to -100, at the bottom the lower offset to 100. The other edge returns to 0, so
    // switching sides leaves no old gap.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, top ? 0.0f : height});
    rect->SetOffsetMax({0.0f, top ? -height : 0.0f});
}

// The "Ads" strip's background, added the first time it is set.
engine::ui::Image& BannerImage() {
    engine::GameObject* ads = CanvasManager::AdsRectTrans()->GetGameObject();
    auto* image = ads->GetComponent<engine::ui::Image>();
    return image ? *image : *ads->AddComponent<engine::ui::Image>();
}

void PlaceStrip(engine::ui::RectTransform* ads, bool top, float height) {
    if (!ads) return;
    // Both anchors and the pivot sit on the same edge, so the strip spans the full width and its
    // height grows inward from that edge.
    const float y = top ? 1.0f : 0.0f;
    ads->SetAnchors({0.0f, y}, {1.0f, y});
    ads->SetPivot({0.5f, y});
    ads->SetSizeDelta({0.0f, height});
    ads->SetAnchoredPosition({0.0f, 0.0f});
}

} // namespace

void CanvasManager::SetAdsBannerSize(bool top, float height) {
    Manager();
    FreeStrip(sUIRect.Get(), top, height);
    PlaceStrip(sAdsRect.Get(), top, height);
}

void CanvasManager::SetAdsBannerSize(eUILayer layer, bool top, float height) {
    Manager();
    // Shrinks one layer only and leaves the "UI" rect alone, so a gap set there by the other
    // overload still applies.
    if (engine::GameObject* c = LayerContainer(layer)) FreeStrip(engine::ui::RectTransform::Of(c), top, height);
    PlaceStrip(sAdsRect.Get(), top, height);
}

void CanvasManager::SetAdsBannerSizeByRatio(bool top, float ratio) {
    Manager();
    const float width = sAdsRect ? sAdsRect->Width() : 0.0f;
    // Rounded up to a whole unit, so the strip is not shorter than the ratio asks: 1001 wide at
    // 0.1 gives 101.
    SetAdsBannerSize(top, std::ceil(width * ratio));
}

void CanvasManager::SetBannerBackgroundColor(float r, float g, float b, float a) {
    Manager();
    BannerImage().SetColor(engine::ui::Color(r, g, b, a));
}

void CanvasManager::SetBannerBackgroundSprite(const std::string& sprite) {
    Manager();
    BannerImage().SetSprite(sprite);
}

void CanvasManager::SetFullScreenRect(engine::ui::RectTransform* rect) {
    if (!rect) return;
    // Position and scale are reset as well, since stretching sets the edges but would leave an odd
    // scale in place.
    rect->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    rect->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    rect->Stretch();
}

void CanvasManager::SetRenderCamera(engine::Camera* camera) { sRenderCamera.Reset(camera); }

// ---- dialogs ----------------------------------------------------------------------------------------------

bool CanvasManager::ShowDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) {
    // An installed handler replaces the native box entirely, and its answer is returned as it is.
    if (SystemDialogHandler) return SystemDialogHandler(title, message, buttons);
    engine::Engine* e = engine::Engine::Current();
    // With no window to show the box in, the text is logged and the answer is false, which a
    // confirm dialog reports as "no".
    if (!e || e->Settings().headless) {
        engine::Log::Info("system dialog \"", title, "\" (no window): ", message);
        return false;
    }
    std::vector<SDL_MessageBoxButtonData> data;
    // SDL lists buttons right to left; the first one is the "yes" (or the only) answer.
    for (size_t i = buttons.size(); i-- > 0;)
        data.push_back({i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                        static_cast<int>(i), buttons[i].c_str()});
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(),
                           static_cast<int>(data.size()), data.data(), nullptr};
    // Starts as no button, so a box closed without a choice does not count as "yes".
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        engine::Log::Warning("system dialog \"", title, "\" could not be shown: ", SDL_GetError());
        return false;
    }
    // Button ids are positions in the caller's list, so 0 is the first button whatever order SDL
    // draws them in.
    return pressed == 0;
}

void CanvasManager::OpenSystemPopupInfo(const std::string& title, const std::string& message, const std::string& ok,
                                        std::function<void()> callback) {
    ShowDialog(title, message, {ok});
    // Runs whatever the answer was, even when no box could be shown, so a flow waiting on it goes
    // on.
    if (callback) callback();
}

void CanvasManager::OpenSystemPopupConfirm(const std::string& title, const std::string& message, const std::string& yes,
                                           const std::string& no, std::function<void(bool)> callback) {
    // "Yes" has to come first, because ShowDialog returns true for the first button alone.
    const bool answer = ShowDialog(title, message, {yes, no});
    if (callback) callback(answer);
}

} // namespace KFramework
