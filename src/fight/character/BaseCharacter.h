#pragma once
// One fighter on the battlefield: the component on the root of a base template ("Characters/PLAYER",
// "Characters/NPC", "Characters/NPC_Boss"). It owns the fighter's model, its animator wrapper, its probes
// (FighterPhysicController), its sound bank, its state machine, its health and energy and the link to the one
// opponent. PlayerControl, NpcControl and NpcBossControl differ in how they are dressed and driven and which
// states they build.
//
// Lifecycle: Awake does the creation steps; the battle loader (or the sandbox, or a test) calls InitFighter,
// SetEnemy, SetAnimOverride and StartFight; the fighter then sits frozen (isPause) until the battle screen
// releases it. Every frame while not frozen: the four probes, the sounds resumed, the input sampled, the state's
// clock advanced, ExcuseState and CheckNextState. Every physics step while not frozen: FixedExcuseState.
// Timing comes from state clocks and clip lengths; clip events are not read.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/tables/CharacterInfo.h"
#include "data/tables/CharacterPower.h"
#include "data/tables/EffectData.h"
#include "data/tables/HitEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "fight/BattleInfo.h"
#include "fight/character/FighterPhysicController.h"
#include "fight/rig/CharacterItemsData.h"
#include "fight/rig/SkinMapping.h"
#include "fight/states/StateID.h"
#include "framework/animation/AnimationClipOverrides.h"
#include "framework/animation/KFBaseAnimator.h"
#include "framework/audio/AudioHandle.h"
#include "framework/pool/IntPoolData.h"
#include "framework/ui/widgets/UpdatePosIndicatorArrow.h"


class BaseEffect;
class BaseSkill;
class BasicState;
class CharacterAtkComboState;
class CharacterBlockState;
class CharacterDeadState;
class CharacterHittedState;
class CharacterNormalSkillState;
class CharacterUltimateAdsCutSceneTimeLineState;
class CharacterUltimateCutSceneTimeLineState;
class CharacterUltimateState;
class CharacterWakeUpState;
class Controller;
class ControllerIK;
class ConfigHitDataCombat;
class CharacterPartsSave;

class BaseCharacter : public engine::Component {
public:
    // Energy a landed combo hit gives the attacker.
    static constexpr float PlusMPOnHit = 5.0f;
    // The pool name of the ordinary hit effect, replaced by the boss's own against a big boss.
    inline static const std::string NormalHitEffectName = "normalHitEffect";
    inline static const std::string BossHitEffectName = "NormalHitBossEffect1";
    // The clip library of the big boss's own clips (its reactions on the player among them).
    inline static const std::string BossClipLibrary = "Boss";

    BaseCharacter();
    ~BaseCharacter() override;

    // ---- template fields ----
    engine::Ref<KFramework::UpdatePosIndicatorArrow> IndicatorArrow;
    engine::Ref<KFramework::AudioHandle> audioHandle;
    engine::Ref<engine::GameObject> bodyTrans;
    engine::Ref<engine::CapsuleCollider2D> bodyCollider;
    engine::Ref<engine::BoxCollider2D> HitCollider;
    engine::Ref<engine::GameObject> animatorHolder;
    engine::Ref<FighterPhysicController> physicHandler;

    KF_FIELDS(BaseCharacter, IndicatorArrow, audioHandle, bodyTrans, bodyCollider, HitCollider, animatorHolder,
              physicHandler)

    // ---- run-time state ----
    int32_t dmgCombo1 = 0;
    int32_t dmgCombo2 = 0;
    int32_t CharacterId = 0;
    uint32_t characterMask = 0;
    engine::Ref<BattleInfo> battleInfo;
    engine::Ref<BaseCharacter> _opponent;
    glm::vec2 originalSizeBodyCollider{0.0f};
    engine::Ref<KFramework::Anim::KFBaseAnimator> KFE_Animator;
    engine::Ref<engine::Animator> animator;
    // The override pairs of the model's animator (the engine keeps no controller copy: the animator plays
    // the pairs it is given).
    KFramework::AnimationClipOverrides clipOverrides;
    std::unique_ptr<Controller> inputCtr;
    BasicState* currentState = nullptr;
    engine::Ref<CharacterItemsData> characterItems;
    std::optional<KFramework::IntPoolData> ultimateCutSceneTimeLineData;
    std::optional<KFramework::IntPoolData> ultimateAdsCutSceneTimeLineData;
    std::optional<KFramework::IntPoolData> baseCutSceneBossIntro;
    std::optional<KFramework::IntPoolData> baseCutSceneBossDead;
    std::optional<EffectData> effectHitBigBossData;
    std::string nameAnimIdle;
    std::string namePrefab;
    engine::Ref<engine::GameObject> model;
    bool isBigBoss = false;
    bool isNpc = false;
    bool isFacingRight = true;
    bool isHitAtkOP = false;
    bool isHitAtkBlock = false;
    int32_t maxHP = 0;
    bool canRoundToIntHP = false;
    float maxMP = 0.0f;
    bool isPauseAudio = true; // true: the sounds run
    float counterPercentCanForceUltimateNpc = 0.0f;
    float counterPercentCanForceSkillNpc = 0.0f;
    engine::Ref<SkinMapping> skinMapping;
    std::shared_ptr<CharacterInfo> animInfo;
    std::shared_ptr<CharacterPower> powerInfo;
    glm::vec4 colorUltimateBg{0.0f, 0.0f, 0.0f, 0.6f};
    int32_t counterHitOpponent = 0;
    int32_t counterInputAtk = 0;
    int32_t counterInputSkill = 0;
    int32_t counterInputUltimate = 0;
    engine::Ref<engine::SkinnedMeshRenderer> bigBossMaterials;
    engine::Ref<ControllerIK> controllerIK;

    // ---- states (built by MakeFSM; a side leaves out what it does not build) ----
    std::unique_ptr<BasicState> nullState;
    std::unique_ptr<BasicState> idleState;
    std::unique_ptr<BasicState> jumpUpState;
    std::unique_ptr<BasicState> jumpDownState;
    std::unique_ptr<BasicState> moveForwardState;
    std::unique_ptr<BasicState> moveBackwardState;
    std::vector<std::unique_ptr<CharacterAtkComboState>> atkComboState;
    std::unique_ptr<CharacterBlockState> blockState;
    std::unique_ptr<CharacterNormalSkillState> normalSkillState;
    std::unique_ptr<CharacterUltimateState> ultimateState;
    std::unique_ptr<CharacterUltimateCutSceneTimeLineState> ultimateCutSceneTimeLineState;
    std::unique_ptr<CharacterUltimateAdsCutSceneTimeLineState> ultimateAdsCutSceneTimeLineState;
    std::unique_ptr<CharacterHittedState> hittedState;
    std::unique_ptr<CharacterDeadState> deadState;
    std::unique_ptr<CharacterWakeUpState> wakeUpState;
    HittedAnimInfo deadAnimInfo;

    // ---- creation ----
    virtual void InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdle,
                             std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power);
    void SetEnemy(BaseCharacter* enemy) { _opponent.Reset(enemy); }
    // The opponent's hit reactions onto this fighter's reaction slots.
    void SetAnimOverride();
    // The big boss's hit reactions onto the player.
    void SetAnimOverrideHittedPlayerWithBigBoss();
    // Given pairs (replacing clip name, slot name).
    void SetAnimOverride(const std::vector<std::string>& clipNames, const std::vector<std::string>& baseNames);
    virtual void StartFight();
    // The boosters chosen for this battle (the player, when the fight starts).
    void UpdateBoosterStat();
    // Health, energy and combo damage from the build (the end of every InitFighter).
    void UpdateValueHPAndMpInit();

    // ---- states ----
    void ChangeState(BasicState* nextState, bool force);
    // The ultimate by ad: the ad first, then the state (see the source for the gate).
    void ChangeStateWithAds(BasicState* nextState, bool canForceAds, bool canEnterState, bool force);
    StateID stateID() const;
    // The combo step of an index, or null.
    CharacterAtkComboState* AtkComboStep(int index) const;
    // An ad for the ultimate is asked for, showing, or watched and waiting for the fighter to be free.
    bool AdRequestPending() const { return mAdRequestPending; }

    // ---- blows ----
    // The blow lands on this fighter (the victim); true when taken or blocked.
    bool OnGetHit(const glm::vec3& position, const glm::vec3& direction, const HitEvent& hitEvent, float durationStun,
                  bool canCustomUpdateHitted);
    // Damage to this fighter; customDame not 0 is a cinematic's own amount.
    void OnGetDame(HitDataIndexName hitDataIndex, float customDame);
    // The attacker's power record with that id, or null.
    const HitPowerConfigRecord* GetHitPowerData(HitDataIndexName index) const;
    // On the attacker: shows a hit effect at the impact point, facing the blow's direction.
    void SpawnHitEffect(const EffectData& data, const glm::vec3& position, const glm::vec3& direction);
    // Places and casts the hit box of a combo step; true when it met the opponent.
    bool CheckAtkComboHit(const ConfigHitDataCombat& data, float durationStun);
    void HitOpponent(const glm::vec3& point, const glm::vec3& direction, const HitEvent& hitEvent, float durationStun);

    // ---- animation ----
    virtual void PlayAnimation(int animHash, bool loop, bool force);
    virtual void PlayAnimation(const std::string& animName, bool loop, bool force);
    virtual void CroosFadeAnimation(const std::string& animName, float duration, float currentAnimTime,
                                    float transitionTime);
    virtual void CroosFadeAnimation(int animHash, float duration, float currentAnimTime, float transitionTime);
    // Seconds of a clip of this fighter's animator (after overrides); -1 when it has none.
    float ClipLength(const std::string& clipName) const;
    void SetAnimatorSpeed(float speed);

    // ---- facing and direction ----
    virtual glm::vec2 GetAtkDirection(bool horizontalOnly) const;
    virtual void UpdateFacingEnemy();

    // ---- health and energy ----
    int32_t HP() const { return mHp; }
    void SetHP(int32_t value);
    float MP() const { return mMp; }
    void SetMP(float value);
    int32_t CounterHits() const { return mCounterHits; }
    bool isDead() const { return _isDead; }
    virtual void OnDead();
    virtual void OnReborn();
    bool isTraining() const;

    // ---- freezing ----
    bool isPause() const { return _isPause; }
    void SetIsPause(bool value) { _isPause = value; }

    // ---- helpers the states share ----
    bool isGround() const;
    bool isHitWall() const;
    bool isHitOpponent() const;
    bool isHitAtkOpponent() const;
    engine::Transform& Trans() const;
    engine::Transform& BodyTransform() const;
    // The deepest child of the model whose name starts with the prefix, or null.
    engine::GameObject* FindModelChildByPrefix(const std::string& prefix) const;
    // The fighter's input (never null once initialised).
    Controller& Input() const;
    // Takes an effect of this fighter's pools by pool name; null (with an error) when none comes back.
    BaseEffect* SpawnEffectFromPool(const std::string& namePool) const;
    // Takes a skill of this fighter's pools, placed at the world origin; null (with an error naming the pool
    // and the fighter) when none comes back.
    BaseSkill* SpawnSkillFromPool(const std::string& namePool) const;
    // Back to its own layer after a wall bounce, once on the ground (the states call it every frame).
    void CheckLayerOfChar();
    // The HUD panel's health report, when one is bound.
    void RaiseHpReport();
    // The AI's forcing flag (ultimate or skill) that this fighter's damage raises; null for fighters without one.
    virtual bool* ForceFlag(bool /*ultimate*/) { return nullptr; }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Builds this side's states (the player's full set here), runs LoadStateData and parks the fighter in the
    // null state without entering it.
    virtual void MakeFSM();
    void LoadStateData();
    // Dresses the model's rig with a build and switches its part colliders off.
    void DressWith(CharacterPartsSave& build, bool isWeaponPart, bool canCheckEffect);
    // The losing-streak reduction of the remote rule (0 without it).
    static float LoseStreakReduction();

    int32_t mHp = 0;
    float mMp = 0.0f;
    int32_t mCounterHits = 0;
    bool _isDead = false;
    bool _isPause = false;

    // A big boss's model is built and its clips set (the boss's head look-at is added here).
    virtual void OnBigBossModelBuilt() {}

private:
    void LoadModel();
    void BuildOverridePairs();
    void BuildSoundBank();
    void LoadCinematics();
    void PunchBoss(const HitEvent& hitEvent, const BaseCharacter& attacker);
    void CountForcing(int damage);
    void CountHit();
    engine::Routine CRRequestUltimateAd(BasicState* nextState, bool force);
    // The watched ad's state, now or once what the fighter is doing has ended (see the source).
    void GrantUltimateAd(BasicState* nextState);
    engine::Routine CRGrantUltimateAd(BasicState* nextState);
    bool AdGrantFightOver() const;
    bool CanTakeAdGrant(BasicState* nextState) const;
    bool AdGrantDue(BasicState* nextState) const;

    bool mAdRequestPending = false;
    bool mAdGrantWaiting = false;
};
