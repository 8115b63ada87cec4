#pragma once
// The battle screen ("Menu/BattleMenu") and the fight's event hub.
//
// Which file holds what: the statics, events and flags the fight uses are defined in src/fight/BattleMenu.cpp
// (the fight sits below the screens); the screen's fields are read from its template
// assets/UI/Menu/BattleMenu.json and its operations (lifecycle, opening, start and KO sequences, pause) are
// in src/screens/battle/BattleMenu.cpp.
//
// The fighters read `I()` to know whether the battle screen is up (player input is sampled only while it
// exists and its object is active), `isPause`, and raise or listen to the events below. A battle screen built
// outside the menu stack (the fight stage's, for tests and the sandbox) only opens the player's input: it
// listens to no event and runs no fight.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "data/record/GameEvent.h"
#include "data/record/RecordEnums.h"
#include "engine/animation/Animator.h"
#include "engine/core/MessageReceiver.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchControlsRig.h"
#include "engine/ui/TouchJoystick.h"
#include "fight/BattleInfo.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByTween.h"

#include "skills/BaseCutSceneBoss.h"

class BattleMenu : public KFramework::BaseUIMenu, public engine::IMessageReceiver {
public:
    // ---- the fight's event hub (src/fight/BattleMenu.cpp) ----
    // The battle screen instance (the first one created while none is registered), or null.
    static BattleMenu* I();

    // The battle is paused (an ad for the ultimate, the pause screen); a hit-stop never gives time back then.
    static bool isPause;
    // The player's (P1) or the opponent's (P2) ultimate backdrop is up.
    static bool IsUltimateP1;
    static bool IsUltimateP2;
    // Backdrop of a side switched: (colour, shown, the fighter's body transform).
    static GameEvent<glm::vec4, bool, engine::Transform*> EventUpdateBlackSceenP1;
    static GameEvent<glm::vec4, bool, engine::Transform*> EventUpdateBlackSceenP2;
    // Scene fog off (false) while a cinematic ultimate plays, on again (true) at its fade.
    static GameEvent<bool> EventUltimateCutSceneFog;
    // The double-damage phase began.
    static GameEvent<> EventUpdateX2Damge;
    // A health bar reached 0 (raised by the HUD panel at every report of 0; the screen acts on the first).
    static GameEvent<> EventUpdateEndBattle;
    // Run the fight's start sequence again from its beginning (a revive, the tutorial's second lesson).
    static GameEvent<> EventUpdateStartBattle;
    // Seconds the combo counter waits before hiding while a cinematic ultimate plays (0: its own 2 s).
    static float delayHideTotalHit;
    // The big-boss death cinematic of the current battle while it plays, or none.
    static engine::Ref<BaseCutSceneBoss> baseCutSceneBossDeath;
    // The fight timer runs, and its value in seconds of game time.
    static bool canCounterTimeBattle;
    static float counterTimeBattle;
    // The boosters on in this fight, in type order (for the level-end event).
    static std::vector<BoosterType> listBoosterType;

    // Every static back to its start value (a new battle screen, tests).
    static void ResetForTests();

    // ---- the screen (src/screens/battle/BattleMenu.cpp) ----
    engine::Ref<BattleInfo> areaInfoP1;
    engine::Ref<BattleInfo> areaInfoP2;
    engine::Ref<engine::ui::TouchControlsRig> inputRig;
    // The skill buttons' overlays (InputNormalSkill, InputUltimate, InputUltimateAds), handed to the player's panel.
    std::vector<engine::Ref<KFramework::BaseUIComp>> inputButtonRigs;
    // The ultimate-by-ad overlay (an InputUltimateAds), whose ad icon this screen and the tutorial switch.
    engine::Ref<KFramework::BaseUIComp> inputButtonRigUltimateAds;
    // At least six, in the order KI, ATK, BLOCK, CHARGE, ULTIMATE, ULTIMATE_ADS (the tutorial uses 1, 4, 5, 2).
    std::vector<engine::Ref<engine::ui::TouchButton>> touchButtonRigs;
    engine::Ref<engine::ui::TouchJoystick> touchDynamicJoyRigs;
    std::vector<engine::Ref<engine::ui::Image>> arrayImgAvatar;
    engine::Ref<engine::GameObject> imgMaskNpc;
    KFramework::OpenOrHideByTween eventAnimPopup;
    engine::Ref<engine::ui::Button> buttonPause;
    engine::Ref<engine::GameObject> FIGHT_Anim;
    engine::Ref<engine::ui::Image> imgFIGHT;
    engine::Ref<engine::GameObject> KO_Anim;
    engine::Ref<engine::ui::Image> imgKO;
    engine::Ref<engine::GameObject> X2DamgeObj;
    engine::Ref<engine::ui::Image> imgX2;
    engine::Ref<engine::GameObject> areaBossUI;
    engine::Ref<engine::ui::Image> imgTextLevelBoss;
    engine::Ref<engine::ui::Image> imgTextWarning;
    engine::Ref<engine::GameObject> soundWarningBoss;
    engine::Ref<engine::ui::Text> textCounterTimeBattle;
    engine::Ref<engine::ui::Text> player1Info;
    engine::Ref<engine::ui::Text> player2Info;
    engine::Ref<engine::GameObject> debugArea;
    KF_FIELDS_DERIVED(BattleMenu, KFramework::BaseUIMenu, areaInfoP1, areaInfoP2, inputRig, inputButtonRigs,
                      inputButtonRigUltimateAds, touchButtonRigs, touchDynamicJoyRigs, arrayImgAvatar, imgMaskNpc,
                      eventAnimPopup, buttonPause, FIGHT_Anim, imgFIGHT, KO_Anim, imgKO, X2DamgeObj, imgX2, areaBossUI,
                      imgTextLevelBoss, imgTextWarning, soundWarningBoss, textCounterTimeBattle, player1Info,
                      player2Info, debugArea)

    // The seconds the boss warning shows before the fight goes on.
    static constexpr double WarningSeconds = 1.916656;
    // Where a repeated big-boss intro starts.
    static constexpr double IntroSkipSeconds = 5.766667;
    // Seconds of fighting before damage doubles.
    static constexpr double X2DamageAfterSeconds = 30.0;
    inline static const std::string AnimBossWarning = "BattleMenu_BossWarning";
    inline static const std::string AnimWarning = "BattleMenu_Warning";

    // The fight is a tutorial fight for that saved step, story progress and kind of fight.
    static bool IsTutorialFight(int step, int progress, bool isBigBoss);

    bool canPlayAnimFadeUI = false;
    bool IsLive() const { return mIsLive; }
    bool IsCompleteAnim() const { return mIsCompleteAnim; }
    // A pause was asked and waits for the time scale to be back at 1.
    bool IsPausePending() const { return mPausePending; }
    // This fight has asked for its result screen (win, lose, or the level map first).
    bool HasShownResult() const { return mResultShown; }

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void FirstStart();
    void OnStartBattle();
    void OnEndBattle();
    void OnCompleteAnim();
    void OnPause();
    void ShowResultMenu(bool isWin);
    void DisableSettingObject();
    engine::Routine PlayAnimWarningBossUI(std::function<void()> action, std::string nameAnim);
    engine::Routine CR_PlayCutSceneIntroBigBoss(std::function<void()> action);
    engine::Routine CR_PlayCutSceneDeathBigBoss(std::function<void()> action);
    engine::Routine StartBattle();
    engine::Routine BattleKO();
    // "OnCompleteAnim" from the FIGHT and KO animations.
    bool ReceiveMessage(const std::string& name) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool IsTutorialFightNow() const;
    void Listen();
    bool RunsFight() const { return !UIIdentifier.empty(); }
    engine::Routine CR_FirstStart();
    void SetTouchLocked(bool locked, bool joystickToo);
    void SetTouchDisableFlag(bool on);
    void StopRoutine(engine::RoutineHandle& handle);

    static engine::Ref<BattleMenu> sInstance;

    bool mIsLive = true;
    bool mIsCompleteAnim = false;
    bool mPausePending = false;
    bool mResultShown = false;
    bool mCreated = false;
    int mStartListener = 0;
    int mEndListener = 0;
    engine::RoutineHandle mCrStartBattle;
    engine::RoutineHandle mCrBattleKO;
    engine::RoutineHandle cR_PlayCutSceneIntroBigBoss;
    engine::RoutineHandle mCrFirstStart;
    engine::RoutineHandle mCrPause;
    engine::RoutineHandle mCrWarning;
};
