#pragma once
// The hub ("Menu/EditHeroMenu"): the game's main screen and the hero editor at once. It is the first menu after
// start-up, the screen a battle returns to, and where a fight starts. The class is split over several files,
// one per concern:
//   EditHeroMenu.cpp         creation, opening, the hub buttons and their gates, big-boss entry, fight gift
//   EditHeroMenuChain.cpp    the chain of popups on arrival and the two decisions it reads (pack or remove
//                            ads, the main offer's rotation)
//   EditHeroMenuFight.cpp    FIGHT: the opponent choice, the VS screen and the hero's intro
//   EditHeroMenuLoading.cpp  loading a battle and handing over to the battle screen
//   EditHeroMenuParts.cpp    the part strip: its sorted list, the type filter and stepping, the list view's
//                            data source, the jump to the worn part, edge shrinking and the cells' sway
//   EditHeroMenuEquip.cpp    equipping a part into the saved build and trying one on
//   EditHeroMenuModel.cpp    the hub model: building it, its idle loop, the merge lock and full-set listeners,
//                            the highlights, the stats panel and the part-type buttons
//   EditHeroMenuEconomy.cpp  the economy's widgets on the hub (fight gift, limited offer) and what the economy's
//                            screens ask of the hub (show a part type, try a part on, reload or refilter)
//
// Screens reach the open (or cached) hub through I(). Other folders' widgets on the hub (the story progress row,
// the limited-offer button, the battle-pass badge, the fight gift) sit in holders of the template; the hub's
// own gates decide whether they show.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "data/record/RecordEnums.h"
#include "data/tables/ConfigIntroAnimationCharacter.h"
#include "data/tables/ConfigMap.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "editor/EditHeroCellData.h"
#include "editor/EditHeroInfo.h"
#include "editor/RotateModel.h"
#include "fight/rig/SkinMapping.h"
#include "editor/PanelInfo_Hero.h"
#include "economy/battlepass/NotifyBattlePass.h"
#include "economy/coins/TopBar.h"
#include "economy/gifts/FightGiftInfo.h"
#include "economy/offers/HolderLimitedOffer.h"
#include "engine/ui/ListView.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "framework/ui/widgets/LocalizedText.h"

class AnimPartInfo;
class CharacterPartsSave;
class HubHighlightEffect;
struct ConfigCharacter;
class LevelOfferInfo;

class EditHeroMenu : public KFramework::BaseUIMenu, public engine::ui::IListViewDataSource {
public:
    inline static const std::string Identifier = "Menu/EditHeroMenu";
    // Width of the big-boss progress bar when full.
    static constexpr float BigBossBarWidth = 177.0f;
    // The skip button of the VS screen shows this long (game time); then input is blocked until the battle.
    static constexpr float SkipVSWindow = 2.0f;
    // After a part was tried on from the limited offer, the chain waits this long (real time) for the try-on.
    static constexpr float DelayAfterOfferTryOn = 2.9333334f;
    // Where the skip jumps the VS screen's closing state to (past its end: its last pose).
    static constexpr float SkipHideNormalizedTime = 1.5833334f;
    inline static const std::string SkipHideState = "Hide_02";
    // A big-boss battle's map.
    static constexpr int BigBossMapId = 4;
    // The first story opponent's fixed parts beside its hero's body.
    static constexpr int FirstLevelHead = 126;
    static constexpr int FirstLevelRightHand = 127;
    static constexpr int FirstLevelRightFoot = 129;
    // The first match of a new player is against this big boss, made gentler.
    inline static const std::string FirstMatchBigBoss = "Murk Titan";
    static constexpr int FirstMatchBigBossHp = 500;
    static constexpr int FirstMatchBigBossReward = 100;
    // The part strip.
    inline static const std::string PartCellTemplate = "UI/Cells/EditHeroPartCell";
    static constexpr float PartCellWidth = 202.0f;
    // A cell at an edge reaches full size this many times closer than one world unit to the edge marker.
    static constexpr float EdgeShrinkFactor = 1.75f;
    static constexpr float HiddenCellScale = 0.001f;
    // The cells sway only once this many show.
    static constexpr int SwayMinVisibleCells = 6;
    // A full set glows this long (game time) before its outline fades.
    static constexpr float FullSetGlowSeconds = 1.5f;

    // ---- the merge lock and the full-set event (raised by the part showcase) ----
    // false while a part merges into the hub model, true when it is done.
    inline static GameEvent<bool> eventFadeObjWhenMergePart{"eventFadeObjWhenMergePart"};
    // The saved build is a full set (flag), with the stats update to run.
    inline static GameEvent<bool, std::function<void()>> eventFullPartChar{"eventFullPartChar"};
    static void ResetForTests();

    // ---- scene fields ----
    KFramework::OpenOrHideByAnimator eventAnimMenu;
    engine::Ref<engine::GameObject> areaLevelBoss;      // holder of the story progress row
    engine::Ref<engine::GameObject> holderLimitedOffer; // holder of the limited-offer button and countdown
    engine::Ref<HolderLimitedOffer> limitedOffer;       // that button and countdown
    engine::Ref<engine::GameObject> topBar;             // holder of the coin bar
    engine::Ref<TopBar> coinBar;                        // the coin bar
    engine::Ref<engine::GameObject> buttonPlus;         // its plus sign, hidden while the shop is open
    engine::Ref<engine::ui::Button> buttonSetting;
    engine::Ref<engine::ui::Button> buttonDailyTask;
    engine::Ref<engine::ui::Button> buttonGoToBigBoss;
    engine::Ref<engine::ui::Button> buttonLimitedOffer;
    engine::Ref<engine::ui::Button> buttonShop;
    engine::Ref<engine::ui::Button> buttonRemoveAds;
    engine::Ref<engine::ui::Button> buttonBattlePass;
    engine::Ref<engine::ui::Button> buttonDailyReward;
    engine::Ref<engine::ui::Button> buttonFight;
    engine::Ref<engine::ui::Button> buttonNoThanks;
    engine::Ref<engine::GameObject> holderGoToBigBoss;
    engine::Ref<KFramework::LocalizedText> textLevelsLeft; // parameter "value"
    engine::Ref<engine::GameObject> imgProgressBigBossBG;
    engine::Ref<engine::ui::Image> imgProgressBigBoss;
    engine::Ref<engine::GameObject> imgReadyBG;
    engine::Ref<engine::ui::Image> imgBigBoss;           // the big-boss entry's picture
    engine::Ref<NotifyBattlePass> notifyBattlePass;      // the battle-pass badge
    engine::Ref<KFramework::LocalizedText> textNoThanks;
    engine::Ref<engine::GameObject> groupFight;
    engine::Ref<engine::GameObject> groupOffer;
    engine::Ref<FightGiftInfo> fightOfferInfo;           // the fight gift shown in groupOffer (itself a button)
    engine::Ref<engine::GameObject> buttonPrevious;      // part-type stepping
    engine::Ref<engine::GameObject> buttonNext;
    engine::Ref<engine::GameObject> filterButtons;
    engine::Ref<engine::ui::ScrollRect> scrollRect;      // the part strip; no horizontal scrolling while a part merges
    engine::Ref<engine::GameObject> highlightEffect;     // the outline highlight on the hub model
    engine::Ref<engine::GameObject> particleFullBody;
    engine::Ref<engine::GameObject> parentFighter;       // the hub model's holder; carries the showcase
    engine::Ref<engine::GameObject> imgBgView;           // the hub's background: what the first-run lesson is about
    engine::Ref<EditHeroInfo> holderHeroInfo;            // the stats panel
    engine::Ref<RotateModel> rotateModel;                // the touch area over the model
    std::vector<std::string> listSpriteParts;            // part-type icons: body, hands, feet, head
    // The hub's input groups that could leave the hub or change a part: touch-dead while a part merges.
    std::vector<engine::Ref<engine::ui::CanvasGroup>> arrayfillObj;
    // The VS screen.
    engine::Ref<engine::ui::Image> imgVS;
    engine::Ref<PanelInfo_Hero> playerInfoUI;
    engine::Ref<PanelInfo_Hero> enemyInfoUI;
    engine::Ref<engine::GameObject> parentSound;
    engine::Ref<engine::AudioSource> soundCharFight;
    engine::Ref<engine::ui::Button> buttonSkipVS;
    engine::Ref<engine::GameObject> parentNpc;
    // Shown only in a --debug run: opens the testing panel.
    engine::Ref<engine::ui::Button> buttonDebug;
    engine::Ref<engine::ui::ListView> partScroller;
    engine::Ref<engine::ui::RectTransform> transTargetLeft; // edge markers the strip's end cells shrink against
    engine::Ref<engine::ui::RectTransform> transTargetRight;
    std::string partCellPrefab = PartCellTemplate;
    KF_FIELDS_DERIVED(EditHeroMenu, BaseUIMenu, eventAnimMenu, areaLevelBoss, holderLimitedOffer, limitedOffer, topBar,
                      coinBar, buttonPlus,
                      buttonSetting, buttonDailyTask, buttonGoToBigBoss, buttonLimitedOffer, buttonShop, buttonRemoveAds,
                      buttonBattlePass, buttonDailyReward, buttonFight, buttonNoThanks, holderGoToBigBoss,
                      textLevelsLeft, imgProgressBigBossBG, imgProgressBigBoss, imgReadyBG, imgBigBoss,
                      notifyBattlePass, textNoThanks, groupFight, groupOffer, fightOfferInfo, buttonPrevious,
                      buttonNext, filterButtons, scrollRect, highlightEffect, particleFullBody, parentFighter, imgVS,
                      playerInfoUI, enemyInfoUI, parentSound, soundCharFight, buttonSkipVS, parentNpc, buttonDebug,
                      partScroller, transTargetLeft, transTargetRight, partCellPrefab, holderHeroInfo, rotateModel,
                      listSpriteParts, arrayfillObj, imgBgView)

    // ---- run state of this hub object ----
    int indexButtonFilter = static_cast<int>(ePartType::Body);
    bool _canShowDailyTaskPopup = true;
    bool _isAwakeShowPopup = true;
    bool _isShowOfferPopup = false;
    bool _canShowDailyRewardPopup = true;
    bool _goToOtherMenu = false;
    bool _canShowAdsPopup = false;
    bool _canStopStepShowPopup = false;
    bool _isDoneAnimMergePart = true;
    bool isTutorialPart = false;
    int counterOpenIAPPopup = 0;
    bool initUpdatePart = true;
    bool _canForceInGame = false;
    bool _isHaveLoadingMapBattle = false;
    int mMapId = 0;
    int mIndexAnimIntroFight = 0;
    // The hero's menu animations and intros (the hub model's record); none before the model was built.
    std::optional<AnimationCharacterInfoRecord> mConfigIntroAnim;
    // The hub model and its rig (none before LoadHero).
    engine::Ref<engine::GameObject> mHeroModel;
    engine::Ref<SkinMapping> skinMapping;
    // The idle loop: the next entry of mConfigIntroAnim's listAnimInfo and the running loop.
    int mIndexAnim = 0;
    engine::RoutineHandle _CR_PlayLoopAnim;
    engine::Ref<engine::GameObject> _objFighterNpc;
    engine::RoutineHandle _CR_PlayAnimCharFight;
    engine::RoutineHandle _CR_PlaySoundCharFight;
    engine::RoutineHandle cR_EnableFullCharHighLight;
    engine::RoutineHandle cR_CheckShowStepPopup;
    engine::RoutineHandle cR_ChangePart;
    engine::RoutineHandle cR_ChangePart02; // the running try-on
    // The saved build's weapon flag at the start of the latest equip routine.
    inline static bool backupPartWeapon = false;
    // The part strip: every part sorted, and the listed ones (a view of it in its order).
    std::vector<std::shared_ptr<EditHeroCellData>> _listAllPart;
    std::vector<std::shared_ptr<EditHeroCellData>> _currentPartList;
    ePartType currentFilterType = ePartType::Invalid;
    bool isPlaySoundPart = false;
    bool mInitChangePart = true;

    // The open hub, else the cached one, else null.
    static EditHeroMenu* I();

    // What the hub asks of the boot above it; the boot fills these when the program starts
    // (src/boot/GameManager.cpp). Unfilled (a hub built without the boot) they do nothing.
    struct BootSeam {
        // Whether the hub's rate step may show (allowed when the hub is created, spent when it shows).
        std::function<void(bool)> setCanShowRatePopup;
        // The story reached its fourth level: ask for the notification permission.
        std::function<void()> requestNotificationPermission;
        // The battle is about to show: the menus' light goes out (the map lights its fighters).
        std::function<void()> hideUILight;
    };
    static BootSeam& Boot();

    void Init(const KFramework::OptionalInitParams& initParams) override;

    // ---- gates and hub areas ----
    void CheckShowButtonDailyReward();
    void CheckShowButtonBattlePass();
    void CheckShowButtonShop();
    void CheckShowButtonDailyTask();
    void CheckRemoveAds();
    // Refreshes the big-boss entry and clears any pending big-boss fight.
    void CheckShowBigBoss();
    // Chooses between the FIGHT group and the fight-gift group.
    void CheckShowFightGift();
    // Shows or hides the hub widgets the first-run lesson keeps out of the way.
    void CheckShowOrHideObj(bool canShow);
    void CheckSound(bool status);
    void CheckMusic(bool) {}

    // ---- the return chain ----
    // Stops a running chain and starts a new one; callback (may be empty) runs after its last step.
    void EventCheckStepShowPopup(bool canDelay, std::function<void()> callback);
    engine::Routine CR_CheckShowStepPopup(bool canDelay, std::function<void()> callback);
    // The pack or remove-ads decision of this opening.
    void CheckShowIAPPopup();
    // The main limited offer's rotation.
    void CheckShowOfferPopup();
    void StopStepShowPopup();

    // ---- FIGHT ----
    void OnButtonFight(); // the FIGHT button
    void GetBattle();     // FIGHT without a fight gift on offer
    void LoadingPreBattle();
    // Chooses the opponent of the coming fight and its scaling.
    void OnFight();
    void CheckFightWithBigBossFirstMatch();
    // The hero record of a build, or null.
    static const ConfigCharacter* GetMappingId(const CharacterPartsSave& partsSave);
    void LoadHeroNpc();
    engine::Routine CR_PlayAnimCharFight(std::function<void()> action);
    engine::Routine CR_PlaySoundCharFight();
    engine::Routine CheckButtonSkipVS();
    void OnSkipVS();
    // Fills the two VS name plates.
    void UpdateHeroStats();

    // ---- loading (the tasks answer false when the battle could not be loaded) ----
    engine::Task<bool> TaskLoadThead();
    engine::Task<bool> GetInBattle();
    engine::Routine LoadThread();
    engine::Task<void> LoadThreadFistBattle();
    // The last load failed and the hub came back.
    bool LoadFailedLast() const { return mLoadFailed; }
    // The map id a battle draws: 4 for a big boss, else a uniform draw over the map table (clamped to 1..n).
    static int DrawMapId(bool bigBoss, int mapCount);

    // Opens the settings popup, which calls back here when it closes.
    void OnSetting();

    // ---- the part strip (EditHeroMenuParts.cpp) ----
    void LoadData();
    void OrderData();
    void UpdateFilter(ePartType filter, bool force_refresh);
    int GetNumberOfCells(engine::ui::ListView* scroller) override;
    float GetCellViewSize(engine::ui::ListView* scroller, int dataIndex) override;
    engine::ui::ListViewCell* GetCellView(engine::ui::ListView* scroller, int dataIndex, int cellIndex) override;
    // Where the first listed part that the saved build wears is, else 0.
    int GetIndexDataScroller() const;
    void DelayPartScrollerJump(bool isInit);
    void OnScrollPart(glm::vec2 value);
    void CheckScrollScalePart();
    void PlayOrStopAnimPart(bool isPlay);
    // The part type the previous or next button steps to (they cycle Body, Head, R_Hand, R_Foot).
    static int StepPartType(int indexButtonFilter, bool next);
    void OnPreviousPartType();
    void OnNextPartType();
    void RefreshVisibleCells();
    void RefreshVisibleCellsAtEndOfFrame();
    // The part table's row of an id, or null.
    static const ConfigPart* FindPart(int partId);

    // ---- equip and try-on (EditHeroMenuEquip.cpp) ----
    // Stops a running equip and starts the equip routine of a part; action runs when it ends.
    void StartChangePart(std::shared_ptr<const ConfigPart> configPart, std::function<void()> action);
    // Stops a running try-on and tries a part on.
    void StartTryOn(int partId, std::function<void()> action);
    engine::Routine CRChangePart(std::shared_ptr<const ConfigPart> configPart, std::function<void()> action);
    engine::Routine CRChangePart(int partId, std::function<void()> action);
    // Puts one part on (into the saved build unless a try-on runs).
    void ChangePartCustom(int partId, ePartType partType);
    // The merge is done and the model goes back to its idle loop.
    void PlayIdleAnim();
    // ---- the hub model (EditHeroMenuModel.cpp) ----
    // Replaces the hub model: the build's hero with its six parts, slot partType still showing oldPart (no
    // slot when partType is Invalid).
    void LoadHero(CharacterPartsSave& characterSaveInfo, bool isWeaponPart, ePartType partType, int oldPart);
    // The showcase on parentFighter, or null.
    AnimPartInfo* AnimInfo() const;
    engine::Routine RunAnimLoop();
    // Stops both idle routines.
    void StopIdleLoop();
    // The hub's listeners of the merge lock and the full-set event.
    void EventFadeObjWhenMergePart(bool status);
    void EventFullPartChar(bool status, const std::function<void()>& action);
    engine::Routine CR_EnableFullCharHighLight();
    void StopFullCharHighLight();
    // The stats panel shows the saved build (HP and damage to the nearest whole number, halves to even).
    void ShowSavedStats();
    // Both part-type buttons show where they lead from indexButtonFilter.
    void RefreshTypeButtons();
    // Where an idle entry starts (normalised) and how long one play of it lasts (real seconds).
    static float IdleStart(const ConfigAnimationCharacterRecord& entry);
    static float IdleLength(const ConfigAnimationCharacterRecord& entry);
    // The index of a type's tutorial part and text: Head 3, hands 1, feet 2, anything else 0.
    static int ConverIndexPartTutorial(ePartType partType);
    // A cell starts an equip: a try-on ends, and the model shows the saved build again first.
    void DropTrialBuild();
    // The strip's shared row of a part (a view of the table's row when the strip lacks it), or null.
    std::shared_ptr<const ConfigPart> SharedPart(int partId) const;
    // ---- the editor tutorial's part of the hub (EditHeroMenuTutorial.cpp) ----
    // A first-run pick: counted, tracked, and the next pick's text shown (the fourth ends the lesson).
    void CountTutorialPick(const ConfigPart& part);
    void StopTutorialStepDisplay();
    // Shows the next first-run pick text after a wait (game time).
    engine::Routine DelayShowStepTutorial(std::string nameContentPart, float durationShow);
    // The end of the first-run picks: the first fight starts.
    void EndFirstRunLesson();
    engine::RoutineHandle _CR_DelayShowStepTutorial;
    // The first-run pick text shown now (the overlay's bubble).
    std::string tutorialStepText;
    // The first-run lesson and the part-type lesson (the driver starts them).
    void StartFirstRunLesson();
    void StartPartTypeLesson();
    // A lesson keeps the strip from scrolling; its end gives the strip its scrolling back.
    void LockStripScrolling();
    void RestoreStripScrolling();
    // The trial build of trying a part on over the saved build: a right hand or foot brings its left twin.
    static CharacterPartsSave BuildTrial(const CharacterPartsSave& saved, const ConfigPart& part);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Pushes a screen with the hub's close action; a screen that cannot open is logged and the action runs
    // at once, so nothing waits on it. Returns whether it opened.
    bool PushFromHub(const std::string& identifier, KFramework::InitParams params, const std::function<void()>& onClose);
    // What every hub screen's close does: the hub is in front again.
    void ReturnToHub();
    void OnButton(const engine::Ref<engine::ui::Button>& button, void (EditHeroMenu::*handler)());
    void OnDailyReward();
    void OnDailyTask();
    void OnGoToBigBoss();
    void OnLimitedOffer();
    void OnShop();
    void OnBattlePass();
    void OnNoThanks();
    void OnDebug();
    // The chain's step function: runs from the stored step until one pushes a popup or the chain ends.
    void RunChainStep();
    void ContinueChain();
    bool ChainDailyTaskDue() const;
    bool ChainOfferDue() const;
    // Step 5; true when it pushed or ran the big-boss popup's close.
    bool ChainBigBoss();
    engine::Routine CRContinueChainAfter(double realSeconds);
    // The next main offer; false when every offer was bought and the rotation stands still.
    bool AdvanceMainOffer(int level);
    engine::Routine CRNextFrame(std::function<void()> action);
    void CrossFadeToBase(float otherwise);
    engine::Routine CRSkipVS();
    bool PushBattleScreen();
    void BattleScreenShown(bool shown);
    // The level record of the coming fight plays the VS screen.
    bool PlaysVS() const;
    // The completion of the intro or the VS animation: the level starts and the battle loads.
    void StartLoading();
    // The hub comes back after a battle could not be loaded (logged with why).
    void LoadFailed(const std::string& why);
    // The map's battle manager builds both fighters; false (the hub back, logged) when it could not.
    engine::Task<bool> BuildBattle();
    // The two battle avatars for the battle screen; false (the hub back, logged) when one cannot be had.
    engine::Task<bool> CaptureAvatars();
    void ShowBattleLights();
    void StartCameraFollow();
    // Runs once the launch screen's hand-over has shown the hub.
    engine::Routine CRAfterLaunchShow();
    void AfterShow();
    void ClearHubListeners();
    // Follows a plain event until the hub is disabled.
    void ListenPlain(GameEvent<>& event, void (EditHeroMenu::*handler)());

public:
    engine::Animator* HubAnimator() const; // the hub model's animator, or null
private:
    void ResetModelForFight();
    void RestoreModelAfterFight();
    // The first-run lesson's overlay goes (EditHeroMenuTutorial.cpp).
    void CloseTutorialOverlay();
    // ---- the economy's widgets and requests (EditHeroMenuEconomy.cpp) ----
    // The fight gift's rewarded ad; success runs once the gift is granted (a part: when its popup closes).
    void OfferFightGift(std::function<void()> success, std::function<void()> miss, std::function<void()> customMiss);
    // The gift was granted: a part is put on first, then the fight starts.
    void OnFightGiftGranted();
    // The offer popup's try-on panel asked for a pause before the next popup (the request is taken).
    bool TakeOfferTryOnDelay();
    void RefreshLimitedOffer();
    void ListenToEconomy();
    void OnShowPartType(ePartType type);
    void OnTryOnPart(int partId);
    void OnMainOfferEnded();
    void OnPartsGranted();
    int mListenPartType = 0;
    int mListenTryOn = 0;
    engine::Routine CRDelayPartScrollerJump(bool isInit);
    engine::Routine CRPlayOrStopAnimPart(bool isPlay);
    engine::Routine CRAtEndOfFrame(std::function<void()> action);
    void SortAllParts();
    // Plays a part's showcase; returns how long the routines wait for it.
    float PlayShowcase(const std::shared_ptr<const ConfigPart>& part);
    void ShowWeaponArms();
    int mListenScroll = 0;

    std::function<void()> mChainCallback;
    int mChainStep = -1;
    std::vector<std::pair<GameEvent<>*, int>> mPlainListeners;
    int mListenChain = 0;
    int mListenSound = 0;
    bool mLoadFailed = false;
    int mListenMerge = 0;
    int mListenFull = 0;
    int mListenNextLesson = 0;
    bool mStripScrollKept = false;
    bool mKeptHorizontal = true;
    bool mKeptVertical = false;
    bool mKeptLoop = false;
    std::shared_ptr<HubHighlightEffect> mHighlight;
};
