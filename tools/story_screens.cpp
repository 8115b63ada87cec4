// Writes screenshots of the story's popups over the real hub, for people to look at:
//   story_screens OUTDIR
// OUTDIR/level-map.png          the level map after the second big boss fell (the first greyed, the next ringed)
// OUTDIR/bigboss-progress.png   the big-boss popup three wins into the first period (2 levels left)
// OUTDIR/bigboss-ready.png      the big-boss popup once the boss can be fought
// OUTDIR/difficulty.png         the difficulty popup with HARD chosen
// OUTDIR/win-coins.png          the win screen of level 3 (coins, the multiplier spinner, no offer on its row)
// OUTDIR/win-offer.png          the win screen of level 5, whose offer row shows its panel inside the screen
// OUTDIR/lose-countdown.png     the lose screen three seconds into its countdown (ring, number, revive)
// OUTDIR/lose-offer.png         the lose offer after giving up (three parts and their prices)
// OUTDIR/hub-row.png            the hub with the story row at level 5
// The game boots headless over a fresh folder in OUTDIR/data (a new player), the record is shaped for each
// shot and the popup is pushed through the menu stack as the game pushes it.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "ToolOutput.h"
#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "framework/ProcessState.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/InitParams.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "screens/results/LosePopup.h"
#include "screens/results/WinPopup.h"
#include "screens/story/BigBossPopup.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "screens/story/DifficultPopup.h"
#include "screens/story/LevelMapPopup.h"

namespace fs = std::filesystem;
using KFramework::CanvasManager;

namespace {

bool Shoot(const fs::path& dir, const std::string& file, const std::function<void(GameData&)> shape,
           const std::string& identifier, const std::function<void(engine::Engine&)>& after = nullptr) {
    KFramework::ProcessState::ResetForTests();
    std::error_code ec;
    fs::remove_all(dir / "data", ec);
    fs::create_directories(dir / "data", ec);
    bool ok = false;
    {
        engine::EngineSettings settings;
        settings.headless = true;
        engine::Engine engine(settings);
        engine::Screen::SetSize(1280, 720);
        std::string error;
        auto view = engine::HeadlessView::Create(1280, 720, &error);
        if (!view) {
            std::fprintf(stderr, "story_screens: cannot render headless: %s\n", error.c_str());
            return false;
        }
        engine::PlatformServices::InstallTestDoubles(engine, (dir / "data").string());
        engine::GameObject* root = GameBoot::Start(engine);
        GameManager* manager = root->GetComponent<GameManager>();
        for (int i = 0; i < 4000 && !(manager->Inited() && !FlashScreenPopup::isLoading); ++i) engine.Tick();
        GameData* data = GameData::I();
        if (!data || !data->IsLoaded()) {
            std::fprintf(stderr, "story_screens: the game did not start\n");
        } else {
            engine.RunFrames(120);
            shape(*data);
            if (!identifier.empty()) CanvasManager::Push(identifier, KFramework::InitParams{KFramework::UIAction()});
            engine.RunFrames(60);
            if (after) after(engine);
            ok = ToolOutput::WriteShot("story_screens", *view, (dir / file).string());
        }
        engine.SendApplicationQuit();
    }
    KFramework::ProcessState::ResetForTests();
    return ok;
}

// A story fight at a progress, as the hub sets one up: the level's record, no big boss, the revive available.
void StoryFight(GameData& d, int progress) {
    d.SetStepTutorialBattle(3);
    d.SetStepTutorialEditHero(7);
    d.SetStoryModeProgress(progress);
    GlobalInfo::canShowBigBoss = false;
    GlobalInfo::currentBigBoss.reset();
    GlobalInfo::canShowReplay = true;
    const auto& levels = GameRemoteConfigSingleton::I()->listConfigLevel;
    if (static_cast<size_t>(progress) < levels.size())
        GlobalInfo::currentConfigShowNpc = std::make_shared<ConfigShowNpcOnMatchRecord>(levels[static_cast<size_t>(progress)]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: story_screens OUTDIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    bool ok = true;
    ok &= Shoot(dir, "level-map.png", [](GameData& d) { d.SetIndexBigBoss(1); }, LevelMapPopup::Identifier);
    ok &= Shoot(dir, "bigboss-progress.png",
                [](GameData& d) {
                    d.SetCanShowFirstBoss(true);
                    d.SetLevelCounterBigBoss(3);
                },
                BigBossPopup::Identifier);
    ok &= Shoot(dir, "bigboss-ready.png",
                [](GameData& d) {
                    d.SetCanShowFirstBoss(false);
                    d.SetIndexBigBoss(2);
                    d.SetLevelCounterBigBoss(20);
                },
                BigBossPopup::Identifier);
    ok &= Shoot(dir, "difficulty.png", [](GameData& d) { d.SetDifficulty(d.CurrentGameMode(), GameDifficult::MEDIUM); },
                DifficultPopup::Identifier, [](engine::Engine& e) {
                    if (auto* p = dynamic_cast<DifficultPopup*>(CanvasManager::IsSpecificUIShown(DifficultPopup::Identifier)))
                        p->ButtonDifficult[2]->OnClick();
                    e.RunFrames(10);
                });
    ok &= Shoot(dir, "win-coins.png", [](GameData& d) { StoryFight(d, 2); }, WinPopup::Identifier,
                [](engine::Engine& e) { e.RunFrames(60); });
    ok &= Shoot(dir, "win-offer.png", [](GameData& d) { StoryFight(d, 4); }, WinPopup::Identifier,
                [](engine::Engine& e) { e.RunFrames(60); });
    ok &= Shoot(dir, "lose-countdown.png", [](GameData& d) { StoryFight(d, 4); }, LosePopup::Identifier,
                [](engine::Engine& e) { e.RunFrames(3 * 60); });
    ok &= Shoot(dir, "lose-offer.png", [](GameData& d) { StoryFight(d, 4); }, LosePopup::Identifier, [](engine::Engine& e) {
        if (auto* p = dynamic_cast<LosePopup*>(CanvasManager::IsSpecificUIShown(LosePopup::Identifier))) p->OnNoThank();
        e.RunFrames(60);
    });
    ok &= Shoot(dir, "hub-row.png", [](GameData& d) { StoryFight(d, 4); }, "", [](engine::Engine& e) {
        if (EditHeroMenu* hub = EditHeroMenu::I()) hub->Init(std::nullopt);
        e.RunFrames(30);
    });
    fs::remove_all(dir / "data", ec);
    return ok ? 0 : 1;
}
