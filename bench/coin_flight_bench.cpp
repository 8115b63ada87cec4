// A frame of the largest coin flight over the open shop, headless at 1280x720: the shop popup open on a new
// player's record, and the coin table's largest record in the air (a new flight is pushed whenever one has
// landed, so every timed frame carries coins). One 1/60 s game frame per iteration, without and with drawing
// it through the software renderer. Figures are read by people; nothing here is asserted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "../tests/support/TempFolder.h"
#include "boot/FlashScreenPopup.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "economy/coins/MoveCoinPopup.h"
#include "economy/shop/ShopPackList.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "framework/ProcessState.h"
#include "framework/time/TimeServer.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/InitParams.h"

namespace {

using KFramework::CanvasManager;

struct ShopWithFlight {
    kftest::TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessView> view;
    int amount = 0; // reaches the largest record of the coin table
    int coins = 0;  // coins of that record
    int flights = 0;

    ShopWithFlight() {
        KFramework::ProcessState::ResetForTests();
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Clock::SetFixed(1'717'440'771'000'000, 0);
        engine::EngineSettings settings;
        settings.headless = true;
        engine = std::make_unique<engine::Engine>(settings);
        engine::Screen::SetSize(1280, 720);
        engine::LayerSettings::Load();
        engine::PlatformServices::InstallTestDoubles(*engine, folder.Path());
        engine::Localization::I().SetCurrentLanguage("English");
        view = engine::HeadlessView::Create(1280, 720);
        if (!view || !ConfigDataManager::LoadAll().ok || !ConfigDataManager::configMoveCoin) return;
        engine::GameObject* managers = engine::GameObject::Create("[Game]");
        managers->AddComponent<GlobalInfo>();
        managers->AddComponent<KFramework::TimeServer>();
        managers->AddComponent<GameData>()->SetData("");
        managers->AddComponent<DailyRewardManager>()->SetData("");
        FlashScreenPopup::isLoading = false;
        CanvasManager::I();
        CanvasManager::DefaultDataPath = "UI/";
        ShopPackList::LoadIntoCatalogue();
        for (const ConfigMoveCoinRecord& r : ConfigDataManager::configMoveCoin->records)
            if (r.targetAmount >= amount) {
                amount = std::max(1, r.targetAmount);
                coins = static_cast<int>(r.listMoveCoinInfo.size());
            }
        CanvasManager::Push(GlobalInfo::UIShopPopup);
        engine->RunFrames(30);
    }
    ~ShopWithFlight() {
        view.reset();
        engine->SendApplicationQuit();
        engine.reset();
        KFramework::ProcessState::ResetForTests();
    }
    bool Ready() const { return view && coins > 0 && CanvasManager::IsSpecificUIShown(GlobalInfo::UIShopPopup); }

    // Keeps a flight in the air, then runs one frame.
    void Frame() {
        auto* flight = dynamic_cast<MoveCoinPopup*>(CanvasManager::IsSpecificUIShown(GlobalInfo::UIMoveCoinPopup));
        if (!flight || !flight->Flying()) {
            CanvasManager::Push(GlobalInfo::UIMoveCoinPopup, KFramework::InitParams{KFramework::UIAction{}, amount});
            ++flights;
        }
        engine->Tick();
    }
};

void CoinFlightFrameOverTheShop(benchmark::State& state) {
    ShopWithFlight game;
    if (!game.Ready()) {
        state.SkipWithError("the shop or the coin table is missing");
        return;
    }
    for (auto _ : state) game.Frame();
    state.counters["coins"] = game.coins;
    state.counters["flights"] = game.flights;
}
BENCHMARK(CoinFlightFrameOverTheShop)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void CoinFlightFrameOverTheShopDrawn(benchmark::State& state) {
    ShopWithFlight game;
    if (!game.Ready()) {
        state.SkipWithError("the shop or the coin table is missing");
        return;
    }
    for (auto _ : state) {
        game.Frame();
        game.view->RenderFrame();
    }
    state.counters["coins"] = game.coins;
    state.counters["flights"] = game.flights;
}
BENCHMARK(CoinFlightFrameOverTheShopDrawn)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
