#pragma once
// The run's shared board: what lives only while the game runs (the coming fight's level and boss, the trial
// build, streak counters, one-shot flags screens hand each other), the screen identifiers, tag and layer
// names, tuning constants and the small operations the hub, the fight and the result screens share.
// Nothing here is saved; ResetForTests puts every static back to its start value.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "data/record/CharacterPartsSave.h"
#include "data/record/RecordEnums.h"
#include "data/record/RewardData.h"
#include "data/record/SaveGameData.h"
#include "data/tables/TableEnums.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/animation/AnimationClipOverrides.h"
#include "framework/singleton/SingletonMono.h"
#include "framework/time/DateTime.h"

#include "data/tables/AssetRef.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "data/tables/HitEvent.h"
#include "engine/tween/Ease.h"

class LevelOfferInfo;
class EditHeroPartCellView;
struct ShopPackInfo;

class GlobalInfo : public KFramework::SingletonMono<GlobalInfo> {
public:
    // ---- screen identifiers (template paths below the resource root) ----
    inline static const std::string UIDefaultPath = "UI/";
    inline static const std::string UIBattleMenu = "Menu/BattleMenu";
    inline static const std::string UIEditHeroMenu = "Menu/EditHeroMenu";
    inline static const std::string UIPreBattleMenu = "Menu/PreBattleMenu";
    inline static const std::string UITutorialBattleMenu = "Menu/TutorialBattleMenu";
    inline static const std::string UITutorialEditHeroMenu = "Menu/TutorialEditHeroMenu";
    inline static const std::string UIBattlePassMenu = "Menu/BattlePassMenuNew";
    inline static const std::string UIBoosterPopup = "Popup/BoosterPopup";
    inline static const std::string UIDailyRewardPopup = "Popup/DailyRewardPopup";
    inline static const std::string UIDailyTaskPopup = "Popup/DailyTaskPopup";
    inline static const std::string UIDoneTutorialBattlePopup = "Popup/DoneTutorialBattlePopup";
    inline static const std::string UIFlashScreenPopup = "Popup/FlashScreenPopup";
    inline static const std::string UIHelpPopup = "Popup/HelpPopup";
    inline static const std::string UILosePopup = "Popup/LosePopup";
    inline static const std::string UILosePopup2 = "Popup/LosePopup2";
    inline static const std::string UIMessagePopup = "Popup/MessagePopup";
    inline static const std::string UINotCoinPopup = "Popup/NotCoinPopup";
    inline static const std::string UIPausePopup = "Popup/PausePopup";
    inline static const std::string UIRemoveAdsPopup = "Popup/RemoveAdsPopup";
    inline static const std::string UIRewardPopup = "Popup/RewardPopup";
    inline static const std::string UIRatePopup = "Popup/RatePopup";
    inline static const std::string UIShopPopup = "Popup/ShopPopup";
    inline static const std::string UIWinPopup = "Popup/WinPopup";
    inline static const std::string UIIAPPackPopup = "Popup/IAPPackPopup";
    inline static const std::string UIBlackPopup = "Popup/BlackPopup";
    inline static const std::string UILoadingPopup = "Popup/LoadingPopup";
    inline static const std::string UIMoveCoinPopup = "Popup/MoveCoinPopup";
    inline static const std::string UIOfferPopup = "Popup/OfferPopup";
    inline static const std::string UIRewardConfirmPopup = "Popup/RewardConfirmPopup";
    inline static const std::string UILevelMapPopup = "Popup/LevelMapPopup";
    inline static const std::string UIBigBossPopup = "Popup/BigBossPopup";
    inline static const std::string UIDifficultPopup = "Popup/DifficultPopup";
    inline static const std::string UISettingPopup = "Popup/SettingPopup";

    // ---- tag and layer names of the fight ----
    inline static const std::string nameTagOrLayerSkill = "SMALL_SKILL";
    inline static const std::string nameTagOrLayerUltimate = "UNTIMATE_SKILL";
    inline static const std::string nameTagOrLayerPlayer = "PLAYER";
    inline static const std::string nameTagOrLayerNPC = "NPC";
    inline static const std::string nameTagOrLayerNoneOpponent = "NONE_OPPONENT";

    // ---- asset path prefixes and localisation parameter names ----
    inline static const std::string CharacterColor = "Prefabs/Characters/Ver_Color/";
    inline static const std::string CharacterAnim = "Animations/Anim_Hyper/";
    inline static const std::string nameParamXlatValue = "value";
    inline static const std::string nameParamXlatMaxValue = "maxValue";
    inline static const std::string nameParamXlatTextName = "textName";

    inline static std::string NoAdsTitle = "No Reward Ads";
    inline static std::string NoAdsContent =
        "There is no reward ads available right now. Please check your internet connection or return later!";

    // ---- numeric constants ----
    static constexpr int layerUI = 5;
    static constexpr int durationCounterDown = 25;
    static constexpr float SubtractionTime = 5.0f;
    static constexpr int amountBonus = 30;
    static constexpr int RewardGoldView = 50;
    static constexpr float DurationBuffX2Dame = 30.0f;
    static constexpr float DurationToShowNoThanks = 1.5f;
    static constexpr float DistanceEffect = 0.5f;
    static constexpr float PlusMP = 5.0f;
    static constexpr float bonusFullChar = 0.25f;
    static constexpr float delayReturnCameraAngle = 0.05f;
    static constexpr int LevelStoryToShowAdsInter = 0;
    static constexpr int levelFirstFightBigBoss = 5;

    // ---- static tables ----
    static constexpr std::array<int, 6> charDefault = SaveGameData::DefaultCharacterParts;
    static constexpr std::array<int, 4> charTutorial{30, 32, 34, 31};
    static constexpr std::array<int, 6> charTutorialBattle{30, 31, 32, 33, 34, 35};
    inline static const std::vector<std::string> DefaultPackageNames{"starterpack", "universalpack", "monterpack",
                                                                     "comicpack",   "commonpack",    "weaponpack"};
    inline static std::vector<std::string> listPackageName = DefaultPackageNames;
    inline static std::vector<int> newPartId;

    // ---- run state ----
    inline static std::shared_ptr<const ConfigShowNpcOnMatchRecord> currentConfigShowNpc;
    inline static std::shared_ptr<const ScaleValueInfo> scaleValueNpc;
    inline static std::shared_ptr<ConfigBigBossInfoRecord> currentBigBoss;
    inline static int currentIndexBigBoss = 0;
    inline static bool canShowBigBoss = false;
    inline static std::shared_ptr<CharacterPartsSave> characterPartsSaveTrial;
    inline static float percentBoosterHp = 0.0f;
    inline static float percentBoosterDmg = 0.0f;
    inline static float PercentValueHP_P1 = 0.0f;
    inline static float PercentValueDMG_P1 = 0.0f;
    inline static float PercentValueHP_P2 = 0.0f;
    inline static float PercentValueDMG_P2 = 0.0f;
    inline static bool canMultipDame = false;
    inline static bool canShowReplay = true;
    inline static bool canShowRemoveAds = false;
    inline static int winCounter = 0;
    inline static int loseCounter = 0;
    inline static int loseCounterBigBoss = 0;
    inline static bool canEnableDailyTask = false;
    inline static bool canShowInitDailyTask = false;
    inline static bool canShowBigBossPopup = false;
    inline static int counterShowBigBossPopup = 0;
    inline static bool canShowBigBossPopupWhenUserDontPlay = false;
    inline static bool canBackupBigBossIndex = false;
    inline static int backupLevelCounterSeason = 0;
    inline static bool needShowDifficultPopup = false;
    inline static bool canForceAdsState = false;
    inline static bool canShowButtonShop = false;
    inline static bool canShowPopupIAP = false;
    inline static ePartType showPartTypeInit = ePartType::Body;
    inline static int showCountPart = 0;
    inline static engine::Ref<EditHeroPartCellView> currentPartShowContent;
    inline static int inputButtonSatelliteCount = 0;
    inline static int inputButtonFullKiCount = 0;
    inline static bool canCheckTutorialMenuInBattlePassMenu = false;
    inline static DateTime startTimeBP;
    inline static DateTime endTimeBP;
    inline static int counterGotoMenu = 0;
    inline static bool disableShowAdsInterGoToMenu = false;
    inline static GameDifficult gameDifficult = GameDifficult::EASY;

    // Every static back to its start value (application start; tests).
    static void ResetForTests();

    // ---- scene values (set in the start scene's template) ----
    MaterialRef GreyMaterial{"Grayscale"}; // the renderer's grey-tone material
    MaterialRef platformWhite;
    MaterialRef platformYellow;
    PunchShakeInfo cameraShakeFallHitGround{{0.0f, 0.2f}, 0.3f, 10, engine::Ease::Unset};
    engine::Ease easeTypeRotateAnglePartMain = engine::Ease::InOutSine;
    glm::vec3 rotateAnglePartMain{0.0f, 30.0f, 0.0f};
    float durationRotateAnglePartMain = 2.0f;
    // Layer masks of the fighters' probes; 0 takes the layers named "GROUND", "WALL" and "NONE_OPPONENT".
    int32_t layerGround = 0;
    int32_t layerWall = 0;
    int32_t layerNoneCharacter = 0;
    SpriteRef spriteHp;
    SpriteRef spriteDmg;
    std::array<int, 4> arrayAmountGold{10, 50, 250, 500};

    KF_FIELDS(GlobalInfo, GreyMaterial, platformWhite, platformYellow, cameraShakeFallHitGround,
              easeTypeRotateAnglePartMain, rotateAnglePartMain, durationRotateAnglePartMain, layerGround, layerWall,
              layerNoneCharacter, spriteHp, spriteDmg, arrayAmountGold)

    // ---- shared operations ----
    static float MultipX2Dame() { return canMultipDame ? 2.0f : 1.0f; }
    // The build to fight with: the saved build (or the trial build) once a battle was played or the editor
    // tutorial began; before that a fresh tutorial build each call.
    static std::shared_ptr<CharacterPartsSave> GetCharacterPartsSave();
    static std::shared_ptr<CharacterPartsSave> GetCharacterPartsSaveInPartEditHero();
    // After the tutorial battle the player wears the default build, once.
    static void ShowHeroFirstBattle();
    static bool canShowEffectBoss();
    static void CheckCounterDailyTask(eDailyTaskType taskType);
    static bool CheckClaimAllTask();
    static bool CheckAllIsClaimedBP_New();
    static bool CheckOwnerAllPack();
    static bool CheckOwnerPartOffer(const LevelOfferInfo& offer);
    static void CheckShowAdsInterGoToMenu();
    static RewardType GetCoverRewardType(const std::string& text);
    static BoosterType GetCoverBoosterType(RewardType rewardType);
    static std::string GetCoverBoosterContentXlat(BoosterType boosterType);
    static std::string GetCoverNamePartContentXlat(ePartType partType);

    // ---- leaving a battle and the hub's tutorial ----
    // The one way out of a battle: fades to black, reports the result, unloads the battle and opens `menu`
    // ("Menu/EditHeroMenu" or "Menu/BattlePassMenuNew"). Returns at once; the work runs over a few frames.
    // Defined in src/boot/ReturnFromBattle.cpp, with the routine it starts.
    static void ChangeScence(const std::string& menu);
    // Runs the hero-editor tutorial lesson that is due, or the hub's chain of return popups.
    // Defined in src/editor/EditHeroMenu.cpp, beside the hub it drives.
    static void CheckTutorialEditHero();

    // ---- the reward hub ----
    // Merges the coin entries into one, filters, grants (canClaim) and shows the reward popup (canShowPopup),
    // which runs the action when it closes; without the popup the action runs at once.
    static void EventShowRewardPopup(const std::vector<RewardData>& listRewardDatas, const std::string& reason,
                                     const std::string& local, std::function<void()> action, bool canRewardChar,
                                     bool canClaim, bool canShowPopup);
    // The merged and filtered list the hub grants and shows.
    static std::vector<RewardData> MergeRewards(const std::vector<RewardData>& listRewardDatas, bool canRewardChar);
    // A shop pack's reward list; on its first purchase also grants and appends its bonus.
    static std::vector<RewardData> GetListRewardPack(const ShopPackInfo& packageInfo, const std::string& local);

    // ---- shared fight and screen operations ----
    // The forceInfo of the first entry whose weight equals the fighter's exactly, or null.
    template <class List> static auto GetForceOnWeight(const List& list, float weight)
        -> decltype(&list.begin()->forceInfo) {
        for (const auto& entry : list)
            if (entry.weight == weight) return &entry.forceInfo;
        return nullptr;
    }
    static float GetDurationSpeed(float durationStart, float durationCheckHit, float speed);
    // A fighter put out of the opponent's reach goes back to its own layer ("NPC" or "PLAYER") once it stands
    // on the ground again; only its body object moves, and the big boss never does. The fighter passes its
    // body object and what it knows of itself.
    static void CheckLayerOfChar(engine::GameObject* body, bool isBigBoss, bool isNpc, bool isGround);
    // The clip that replaces a slot for a clip name, looked up in the clip libraries once per run and kept in
    // the clip cache (empty when no library has it, and that answer is kept too).
    static std::string FindAnimOverrideClip(const std::string& clipName);
    // Sets the override clip of each named base slot from the parallel clip-name list; a blank base name skips
    // its index, and a clip no library has sets none.
    static void SetAnimOverrideBattle(KFramework::AnimationClipOverrides& overrides,
                                      const std::vector<std::string>& clipNames,
                                      const std::vector<std::string>& baseNames);
    static void SetAnimOverrideUI(KFramework::AnimationClipOverrides& overrides, const std::vector<std::string>& clipNames,
                                  const std::vector<std::string>& baseNames);
    static void ApplyAnimOverrides(const std::vector<std::string>& clipNames, const std::vector<std::string>& baseNames,
                                   const std::function<void(const std::string&, const std::string&)>& set);
    static float CalculatorAngle(float maxAngle, float inputAngle);
    static glm::vec3 CalculatorAngleBase360(const glm::vec3& angles);
    // Runs the callback once game time runs at normal speed again (two frames at the earliest).
    static engine::Routine CR_DelayCheckTimeScale(std::function<void()> callback);
    // Shows a decline button after DurationToShowNoThanks seconds of game time.
    static engine::Routine CheckShowNoThanks(engine::Ref<engine::GameObject> button);
    // Warms the sprites drawn under the object (inactive ones too) so the first frame that shows it does not
    // stall; returns how many sprite renderers were looked at.
    static int PreloadRenderObject(engine::GameObject* obj);
    // The coin pile for an amount: the last threshold reached (0 when none).
    int GoldImageIndex(int amount) const;
    void SetImageGold(const std::vector<engine::GameObject*>& images, int amount) const;

protected:
    void Awake() override;
};
