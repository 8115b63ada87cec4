#pragma once
// Boots the game and keeps it saved. When it starts it opens the launch screen, has the tables loaded, then
// registers the saved blocks one frame apart ("remote_config", "SaveGameData", "dailyreward", "ads"), loads
// them, starts the main music, sets the game mode and pushes the hub on the first remote-configuration update
// (or 7 s of game time after the load). From the load on it auto-saves every 5 s of game time, saves once per
// interruption and asks for an interstitial when the game comes back. A start-up step that fails stops the
// boot with an error on screen instead of leaving a half-loaded game.
//
// It also carries the run-wide flags the battle, the hub and the ads layer share.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/AssetRef.h"
#include "data/tables/ConfigMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "framework/singleton/SingletonMono.h"

struct ConfigLoadResult;

class GameManager : public KFramework::SingletonMono<GameManager> {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr int VSyncCount = 0;
    static constexpr double FirstMenuFallbackSeconds = 7.0;
    static constexpr double AutoSaveSeconds = 5.0;
    inline static const std::string InterruptPlacement = "interrupt";

    // ---- run-wide flags (not saved) ----
    // The two fighters' avatars, captured by the hub when it enters a battle.
    inline static SpriteRef InGameAvatar1;
    inline static SpriteRef InGameAvatar2;
    // The map chosen for the battle.
    inline static std::shared_ptr<const ConfigMapItem> currentMap;
    // A battle is built (set by the battle loader, cleared when it is unloaded).
    inline static bool isInBattle = false;
    // The hub may show its rate step (set on every return from a battle and when the hub is created).
    inline static bool canShowRatePopup = false;
    // Interstitials shown since the remove-ads popup last reset it.
    inline static int counterShowRemoveAdsPopup = 0;
    // An ad flow is on screen: a resume asks for no interstitial.
    inline static bool pauseAds = false;

    // The flags above and the instance.
    static void ResetForTests();

    // One light haptic pulse (the platform's haptics: gamepad rumble on the desktop) when the setting is on.
    static void Vibration();

    // The light rig of the menus, set in the scene.
    engine::Ref<engine::GameObject> UILight;
    KF_FIELDS(GameManager, UILight)

    enum class eBootState { Booting, Registering, WaitingForFirstMenu, Running, Failed };
    eBootState BootState() const { return mState; }
    bool Inited() const { return mInited; }
    // What stopped the boot (empty unless BootState() is Failed).
    const std::vector<std::string>& BootErrors() const { return mBootErrors; }

    // The 7-second fallback for the first menu and the endless auto-save.
    engine::Routine NextInGame();
    engine::Routine CRAutoSave();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void OnTablesLoaded(const ConfigLoadResult& result);
    engine::Routine StartupSequence();
    // Runs one start-up step; false (and the boot failed) when it throws.
    bool RunStep(const char* what, const std::function<void()>& step);
    void Fail(const std::string& message, std::vector<std::string> details);
    void OnFirstMenu();
    void SaveForInterruption();

    bool mInited = false;
    engine::RoutineHandle mCrNextInGame;
    bool mSaveInInterrupt = false;
    eBootState mState = eBootState::Booting;
    std::vector<std::string> mBootErrors;
    int mUpdateParamListener = 0;
    int mMenuLightListener = 0;
};
