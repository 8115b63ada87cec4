// Writes screenshots of the common popups through the headless software renderer, for people to look at:
//   popup_screens [--size WxH] OUTDIR
// OUTDIR/message-popup.png  the "No Reward Ads" message box over a hub-like menu
// OUTDIR/message-confirm.png  a NO/YES message box over the same menu
// OUTDIR/loading.png        the code-built "Loading..." overlay over the menu
// OUTDIR/loading-popup.png  the ad waiting popup with its dots
// OUTDIR/rate-popup.png     the rating popup just after a tap on its third star (lit up to it)
// OUTDIR/remove-ads-popup.png  the remove-ads popup of a pack with a bonus of 500
// Screens open through the menu stack exactly as the game opens them; the menu behind is built here because
// it only needs to be something to dim.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ToolOutput.h"
#include "boot/FlashScreenPopup.h"
#include "data/record/GlobalInfo.h"
#include "data/record/ShopPackCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerSettings.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "framework/ProcessState.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/InitParams.h"

using namespace engine;
namespace eui = engine::ui;
using KFramework::CanvasManager;

namespace {

constexpr const char* kSampleMenu = "Menu/SampleHub";

eui::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, glm::vec2 anchor,
                 glm::vec2 at, glm::vec2 box) {
    eui::Text* t = eui::UIFactory::CreateText(name, parent, text, size, box);
    eui::UIFactory::Place(eui::RectTransform::Of(t->GetGameObject()), anchor, at, box);
    t->alignment = eui::TextAnchor::MiddleCenter;
    t->color = eui::Color::White();
    return t;
}

// A Menu-layer screen that looks like the hub: title, coins, a fighter slot and the hub buttons.
void FileSampleMenu() {
    GameObject* menuLayer = CanvasManager::UIRectTrans()->GetGameObject()->Find("Menu");
    GameObject* root = GameObject::Create(kSampleMenu, menuLayer);
    CanvasManager::SetFullScreenRect(eui::RectTransform::Ensure(root));
    auto* screen = root->AddComponent<KFramework::BaseUIMenu>();
    screen->_UILayer = KFramework::eUILayer::Menu;

    eui::Image* bg = eui::UIFactory::CreateImage("Background", root, "bg_menu", eui::Color::White(), {1920, 1080});
    eui::RectTransform::Of(bg->GetGameObject())->Stretch();
    Label(root, "Title", "<b>HERO EDITOR</b>", 72, {0.5f, 1}, {0, -70}, {900, 110});

    eui::Image* coins = eui::UIFactory::CreateImage("Coins", root, "panel_dark", eui::Color::White(), {360, 90});
    eui::UIFactory::Place(eui::RectTransform::Of(coins->GetGameObject()), {1, 1}, {-230, -70}, {360, 90});
    Label(coins->GetGameObject(), "Amount", "<color=#F2B632>1 250</color> coins", 40, {0.5f, 0.5f}, {0, 0}, {340, 80});

    eui::Image* fighter = eui::UIFactory::CreateImage("FighterSlot", root, "avatar_placeholder", eui::Color::White(),
                                                      {520, 640});
    eui::UIFactory::Place(eui::RectTransform::Of(fighter->GetGameObject()), {0.5f, 0.5f}, {-380, -20}, {520, 640});

    const char* parts[] = {"part_head", "part_body", "part_hand", "part_foot"};
    for (int i = 0; i < 4; ++i) {
        eui::Image* part = eui::UIFactory::CreateImage(std::string("Part") + std::to_string(i), root, parts[i],
                                                       eui::Color::White(), {200, 200});
        eui::UIFactory::Place(eui::RectTransform::Of(part->GetGameObject()), {0.5f, 0.5f},
                              {250.0f + 230.0f * float(i % 2), 150.0f - 230.0f * float(i / 2)}, {200, 200});
    }

    struct ButtonSpec {
        const char* name;
        const char* label;
        const char* sprite;
        float x;
    };
    const ButtonSpec buttons[] = {
        {"ShopButton", "SHOP", "btn_blue", -480},
        {"FightButton", "FIGHT", "btn_red", 0},
        {"SettingsButton", "SETTINGS", "btn_grey", 480},
    };
    for (const ButtonSpec& spec : buttons) {
        eui::Button* b = eui::UIFactory::CreateButton(spec.name, root, spec.label, spec.sprite, {380, 130});
        eui::UIFactory::Place(eui::RectTransform::Of(b->GetGameObject()), {0.5f, 0}, {spec.x, 110}, {380, 130});
        eui::Text* t = b->GetGameObject()->GetComponentInChildren<eui::Text>();
        t->fontSize = 50;
        t->color = eui::Color::White();
    }
    CanvasManager::AddUIToCache(screen);
}

// One fresh engine per picture, so no screen of one shot leaks into the next.
bool Shoot(int width, int height, const std::string& file, const std::function<void(Engine&)>& stage) {
    KFramework::ProcessState::ResetForTests();
    EngineSettings settings;
    settings.headless = true;
    Engine engine(settings);
    Screen::SetSize(width, height);
    LayerSettings::Load();
    std::string error;
    auto view = HeadlessView::Create(width, height, &error);
    if (!view) {
        std::fprintf(stderr, "popup_screens: cannot render headless: %s\n", error.c_str());
        return false;
    }
    // No launch screen runs here, so the popups do their whole Init.
    FlashScreenPopup::isLoading = false;
    CanvasManager::I();
    CanvasManager::DefaultDataPath = "UI/";
    FileSampleMenu();
    CanvasManager::Push(kSampleMenu);
    stage(engine);
    if (!ToolOutput::WriteShot("popup_screens", *view, file)) return false;
    KFramework::ProcessState::ResetForTests();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = ToolOutput::ParseShotArgs("popup_screens", argc, argv);
    if (!args) return 2;
    const int width = args->width, height = args->height;
    const std::filesystem::path& dir = args->dir;

    bool ok = true;
    // The popups open on a 0.25 s animator show; a second is well past it.
    ok &= Shoot(width, height, (dir / "message-popup.png").string(), [](Engine& e) {
        CanvasManager::Push("Popup/MessagePopup",
                            KFramework::InitParams{GlobalInfo::NoAdsTitle, GlobalInfo::NoAdsContent, KFramework::UIAction()});
        e.RunFrames(60);
    });
    ok &= Shoot(width, height, (dir / "message-confirm.png").string(), [](Engine& e) {
        CanvasManager::Push("Popup/MessagePopup",
                            KFramework::InitParams{std::string("Leave the battle?"),
                                                   std::string("You will lose this fight and the coins you picked up."),
                                                   KFramework::UIAction(), KFramework::UIAction(), KFramework::UIAction(),
                                                   std::string()});
        e.RunFrames(60);
    });
    // 1.5 s into the overlay's three-second cycle: two dots.
    ok &= Shoot(width, height, (dir / "loading.png").string(), [](Engine& e) {
        CanvasManager::ShowSystemLoadingPopup(true);
        e.RunFrames(90);
    });
    // A fifth into a pass of the dots' one-second reveal.
    ok &= Shoot(width, height, (dir / "loading-popup.png").string(), [](Engine& e) {
        CanvasManager::Push("Popup/LoadingPopup");
        e.RunFrames(72);
    });
    ok &= Shoot(width, height, (dir / "rate-popup.png").string(), [](Engine& e) {
        KFramework::BaseUIMenu* rate = CanvasManager::Push(GlobalInfo::UIRatePopup);
        e.RunFrames(60);
        if (auto* star = rate ? rate->GetGameObject()->Find("Panel/Stars/Star2") : nullptr)
            star->GetComponent<eui::Button>()->Press();
        e.RunFrames(2);
    });
    ok &= Shoot(width, height, (dir / "remove-ads-popup.png").string(), [](Engine& e) {
        auto catalogue = std::make_shared<ShopPackCatalogue>();
        ShopPackInfo pack;
        pack.packageName = "removeads";
        pack.rewards = {{"removeads", 1}};
        pack.bonus = RewardData(RewardType::COIN, 500);
        catalogue->SetPacks({pack});
        ShopPackCatalogue::SetInstance(catalogue);
        CanvasManager::Push(GlobalInfo::UIRemoveAdsPopup);
        e.RunFrames(60);
    });
    return ok ? 0 : 1;
}
