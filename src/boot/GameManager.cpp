/*
 * Runs the boot as a chain of callbacks and coroutines, then keeps the game saved. Start opens the
 * launch screen and asks for the tables; their callback starts StartupSequence, which registers
 * and loads the saved blocks, subscribes OnFirstMenu and starts the fallback timer and the
 * auto-save. The first raise of EventUpdateParam pushes the hub. mState moves on with each stage,
 * and Fail can end the chain at any of them. Static initialisers fill the seams through which the
 * fight, the hub and the ads reach this manager.
 */
#include "boot/GameManager.h"

#include <exception>
#include <stdexcept>

#include "boot/FlashScreenPopup.h"
#include "boot/LocalNotificationConsole.h"
#include "boot/StartupErrorScreen.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/record/RecordEnums.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/shop/ShopPackList.h"
#include "economy/DailyRewardManager.h"
#include "economy/EconomyHubEvents.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformServices.h"
#include "fight/FightServices.h"
#include "framework/ProcessState.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/ISaveData.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameAds.h"
#include "services/GameAdsManager.h"
#include "fight/BattleManager.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/TrackingManager.h"

namespace {

// The fight reaches the run-wide flags and the haptic through its seam; this side answers with the game
// manager's own statics, for the whole program.
class FightGameManagerLink : public IFightGameManager {
public:
    bool isInBattle() const override { return GameManager::isInBattle; }
    void SetIsInBattle(bool value) override { GameManager::isInBattle = value; }
    std::shared_ptr<const ConfigMapItem> currentMap() const override { return GameManager::currentMap; }
    void SetCurrentMap(std::shared_ptr<const ConfigMapItem> map) override { GameManager::currentMap = std::move(map); }
    const SpriteRef& InGameAvatar1() const override { return GameManager::InGameAvatar1; }
    void SetInGameAvatar1(SpriteRef avatar) override { GameManager::InGameAvatar1 = std::move(avatar); }
    const SpriteRef& InGameAvatar2() const override { return GameManager::InGameAvatar2; }
    void SetInGameAvatar2(SpriteRef avatar) override { GameManager::InGameAvatar2 = std::move(avatar); }
    void Vibration() override { GameManager::Vibration(); }
    void ShowUILight() override {
        // Asked before I(), so a call made while no manager exists ends here instead of going on
        // to the singleton.
        if (!GameManager::IsInstanceValid()) return;
        if (GameManager* manager = GameManager::I(); manager != nullptr && manager->UILight)
            manager->UILight->SetActive(true);
    }
};

// The comma expression makes the call and yields true; the variable exists only so that the link
// is installed during static initialisation.
[[maybe_unused]] const bool kFightLinked =
    (FightServices::SetGameManager(std::make_shared<FightGameManagerLink>()), true);

} // namespace

KF_REGISTER_RESET(GameManager::ResetForTests)

// The hub's seam: the rate step's flag is ours; the notification permission is the console's to ask.
[[maybe_unused]] static const bool kHubSeamFilled = [] {
    // The lambdas capture nothing and look up their target when called, so the seam can be filled
    // before any manager exists. With no console or no manager the call does nothing.
    EditHeroMenu::BootSeam& seam = EditHeroMenu::Boot();
    seam.setCanShowRatePopup = [](bool allowed) { GameManager::canShowRatePopup = allowed; };
    seam.requestNotificationPermission = [] {
        if (LocalNotificationConsole* console = LocalNotificationConsole::I()) console->ShowIosNotificationRequest();
    };
    seam.hideUILight = [] {
        if (!GameManager::IsInstanceValid()) return;
        if (GameManager* manager = GameManager::I(); manager != nullptr && manager->UILight)
            manager->UILight->SetActive(false);
    };
    return true;
}();

// The ads flows' seam: the run flag and the remove-ads pace are ours, their waits run on this object.
[[maybe_unused]] static const bool kAdsSeamFilled = [] {
    GameAds::GameSeam& seam = GameAds::Seam();
    seam.setPauseAds = [](bool value) { GameManager::pauseAds = value; };
    seam.pauseAds = [] { return GameManager::pauseAds; };
    seam.countInterstitialShown = [] { ++GameManager::counterShowRemoveAdsPopup; };
    seam.canSkipInterstitial = [] { return BattleManager::canSkipInterstitial; };
    // Gives null while there is no manager, so the caller must be ready to have no component to
    // run its waits on.
    seam.flowHost = []() -> engine::Component* { return GameManager::IsInstanceValid() ? GameManager::I() : nullptr; };
    return true;
}();

// Clears only the statics. Per-object state such as mState and mInited belongs to the component
// and starts afresh with a new one.
void GameManager::ResetForTests() {
    SingletonMono::ResetForTests();
    InGameAvatar1 = {};
    InGameAvatar2 = {};
    currentMap.reset();
    isInBattle = false;
    canShowRatePopup = false;
    counterShowRemoveAdsPopup = 0;
    pauseAds = false;
}

void GameManager::Vibration() { GameData::Vibrate(); }

void GameManager::Awake() {
    // Set in Awake so that the language is chosen before Start builds the launch screen.
    engine::Localization::I().SetCurrentLanguage("English");
    // The offer popup lights the menus' rig when it opens.
    engine::Ref<GameManager> self(this);
    // The listener tests the Ref on each call rather than holding a bare pointer. The id is kept
    // because OnDestroy needs it to remove the listener.
    mMenuLightListener = EconomyHubEvents::SwitchOnMenuLight.Add([self] {
        if (self && self->UILight) self->UILight->SetActive(true);
    });
    // Vertical sync stays off (VSyncCount): the desktop window paces frames itself, capped at TargetFrameRate.
}

// The launch screen comes first so that the table load happens behind it. Each failure returns at
// once, which leaves the later stages unstarted.
void GameManager::Start() {
    try {
        KFramework::CanvasManager::Init(GlobalInfo::UIDefaultPath, GlobalInfo::UIFlashScreenPopup);
    } catch (const std::exception& e) {
        Fail("The game could not start: its launch screen could not be built.", {e.what()});
        return;
    }
    ConfigDataManager* tables = ConfigDataManager::I();
    if (!tables) {
        Fail("The game could not start: its tables have no loader.", {});
        return;
    }
    engine::Ref<GameManager> self(this);
    // The result may arrive after this object is gone; the Ref then yields null and the result is
    // dropped.
    tables->Init([self](const ConfigLoadResult& result) {
        if (GameManager* gm = self.Get()) gm->OnTablesLoaded(result);
    });
}

void GameManager::OnDestroy() {
    // Zero means the listener was never added: it is subscribed only in the last start-up step,
    // which a failed boot does not reach.
    if (mUpdateParamListener) GameRemoteConfig::EventUpdateParam.Remove(mUpdateParamListener);
    mUpdateParamListener = 0;
    EconomyHubEvents::SwitchOnMenuLight.Remove(mMenuLightListener);
    mMenuLightListener = 0;
}

void GameManager::OnTablesLoaded(const ConfigLoadResult& result) {
    // Accepts one result only. A second callback, or one that comes after a failure, finds another
    // state and cannot start the sequence twice.
    if (mState != eBootState::Booting) return;
    if (!result.ok) {
        Fail("The game could not start: its tables could not be loaded.", result.errors);
        return;
    }
    // The shop's pack list, before the remote configuration prices the packs from it.
    ShopPackList::LoadIntoCatalogue();
    // Set before the coroutine starts: should its first step run at once and fail, Registering
    // must not overwrite Failed.
    mState = eBootState::Registering;
    StartCoroutine(StartupSequence());
}

// The exception ends here and does not reach the coroutine, so the caller itself has to co_return
// on false. Something thrown that is not a std::exception fails the boot too, only without a
// detail line.
bool GameManager::RunStep(const char* what, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Fail(std::string("The game could not start: ") + what + " failed.", {e.what()});
    } catch (...) {
        Fail(std::string("The game could not start: ") + what + " failed.", {});
    }
    return false;
}

void GameManager::Fail(const std::string& message, std::vector<std::string> details) {
    // The first failure wins, so the screen and BootErrors keep the original cause. Fail("A",
    // {"x"}) leaves mBootErrors as {"A", "x"}, while the screen gets the message and the details
    // separately.
    if (mState == eBootState::Failed) return;
    mState = eBootState::Failed;
    mBootErrors = details;
    mBootErrors.insert(mBootErrors.begin(), message);
    engine::Log::Error(message);
    for (const std::string& line : details) engine::Log::Error("  ", line);
    StartupErrorScreen::Show(message, details);
}

engine::Routine GameManager::StartupSequence() {
    // Every block is mandatory; the registration order is the order of the keys in the save file.
    struct SavedBlock {
        const char* what;
        // A function rather than a pointer, so each owner is looked up when its turn comes and not
        // when the table is built.
        KFramework::ISaveData* (*find)();
        const char* missing;
    };
    static constexpr SavedBlock kBlocks[] = {
        {"registering the remote configuration",
         []() -> KFramework::ISaveData* { return GameRemoteConfigSingleton::I(); }, "no remote configuration object"},
        {"registering the player record", []() -> KFramework::ISaveData* { return GameData::I(); },
         "no player record object in the scene"},
        {"registering the daily rewards", []() -> KFramework::ISaveData* { return DailyRewardManager::I(); },
         "no daily-reward object"},
        {"registering the ads", []() -> KFramework::ISaveData* { return GameAdsManager::I(); }, "no ads object"},
    };
    for (const SavedBlock& block : kBlocks) {
        if (!RunStep(block.what, [&block] {
                KFramework::ISaveData* owner = block.find();
                // Thrown rather than returned, so a missing owner takes the same path through
                // RunStep as a registration that fails.
                if (!owner) throw std::runtime_error(block.missing);
                owner->RegisterSaveData();
            }))
            co_return;
        // The wait stands outside the step because a co_await inside the lambda would turn it into
        // a coroutine that RunStep could not simply call. It gives the launch screen a frame
        // between blocks.
        co_await engine::EndOfFrame();
    }
    // Comes after the whole loop, so all four blocks are registered when the saved data is read.
    if (!RunStep("loading the saved game", [] { KFramework::SaveGameManager::I().Load(true, true, true); }))
        co_return;
    co_await engine::EndOfFrame();
    if (!RunStep("starting the game", [this] {
            if (KFramework::AudioManager* audio = KFramework::AudioManager::I())
                audio->PlayMusic(KFramework::MusicIndex::MAIN);
            // Needs no null check, unlike the audio manager: a missing player record has already
            // stopped the boot in the second block.
            GameData::I()->SetCurrentGameMode(GameMode::VERSUS);
            engine::Ref<GameManager> self(this);
            // Subscribed before the fallback is started, so the event that NextInGame raises finds
            // its listener.
            mUpdateParamListener = GameRemoteConfig::EventUpdateParam.Add([self] {
                if (GameManager* gm = self.Get()) gm->OnFirstMenu();
            });
            mCrNextInGame = StartCoroutine(NextInGame());
            StartCoroutine(CRAutoSave());
        }))
        co_return;
    mState = eBootState::WaitingForFirstMenu;
}

// Runs on every raise of the event, but mInited lets only the first push the hub. An update 3 s
// after the load stops the timer that would have fired at 7 s; later updates return early.
void GameManager::OnFirstMenu() {
    if (mCrNextInGame.IsRunning()) mCrNextInGame.Stop();
    mCrNextInGame = {};
    if (mInited) return;
    // Both are set before the push, so an event raised while the hub is being built cannot push it
    // again, and Fail in the catch has the last word on the state.
    mInited = true;
    mState = eBootState::Running;
    // Benchmarks and people read this line to see when start-up reached the hub.
    engine::Log::Info("start-up: hub pushed at frame ", engine::Time::FrameCount());
    try {
        KFramework::CanvasManager::Push(GlobalInfo::UIEditHeroMenu);
    } catch (const std::exception& e) {
        Fail("The game could not start: its hub could not be built.", {e.what()});
    }
}

// Raises the configuration event instead of calling OnFirstMenu, so any other listener is told as
// well, just as on a real update.
engine::Routine GameManager::NextInGame() {
    co_await engine::WaitSeconds(FirstMenuFallbackSeconds);
    // The handle is let go first so the listeners do not stop the routine that is raising the event.
    mCrNextInGame = {};
    GameRemoteConfig::EventUpdateParam.Invoke();
}

engine::Routine GameManager::CRAutoSave() {
    for (;;) {
        // Waiting first puts the first auto-save 5 s after the load instead of right on top of it.
        co_await engine::WaitSeconds(AutoSaveSeconds);
        KFramework::SaveGameManager::I().Save(true, true, true);
    }
}

void GameManager::SaveForInterruption() {
    // One interruption can bring both a focus loss and a pause. The first to arrive saves and sets
    // the flag, the second sees it and skips, and the return to the game clears it. A quit while
    // the flag is still set adds no further save.
    mSaveInInterrupt = true;
    KFramework::SaveGameManager::I().Save(true, false, false);
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        // Before the hub has been pushed, a pause or a focus loss saves nothing.
        if (mInited && !mSaveInInterrupt) SaveForInterruption();
        return;
    }
    // Asking the singleton would make a tracking manager; only an existing one counts.
    TrackingManager* tracker = TrackingManager::IsInstanceValid()
                                   ? TrackingManager::I()
                                   : engine::Engine::I().FindObjectOfType<TrackingManager>(true);
    // Without a tracking manager this is false, so no interstitial is asked for; nor is one while
    // its permission request is open.
    const bool trackerReady = tracker && !tracker->IsRequestingATT();
    if (!pauseAds && !FlashScreenPopup::isLoading && trackerReady) GameAds::ShowInter(nullptr, InterruptPlacement, false);
    mSaveInInterrupt = false;
}

void GameManager::OnApplicationFocus(bool focused) {
    if (focused) {
        mSaveInInterrupt = false;
        return;
    }
    if (mInited && !mSaveInInterrupt) SaveForInterruption();
}

void GameManager::OnApplicationQuit() {
    // Unlike an interruption, quitting saves before the hub too; before the load no block has changed.
    if (!mSaveInInterrupt) SaveForInterruption();
}

KF_REGISTER_COMPONENT(GameManager)
