/*
 * Runs one fighter of a battle, the player's or the opponent's, from building its model to trading
 * blows. InitFighter prepares the model, clips, sounds, cinematics and states in a fixed order,
 * and StartFight then enters idle with the fighter paused. Each unpaused Update refreshes
 * contacts, reads input and drives the current state, while ChangeState handles the move from one
 * state to the next. A blow starts in the attacker's CheckAtkComboHit, passes through HitOpponent
 * to the victim's OnGetHit and ends in OnGetDame and SetHP, which may mark the victim dead. The
 * two fighters reach each other through _opponent, and level scaling, boss data and boosters come
 * from shared records.
 */
#include "fight/character/BaseCharacter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossAI.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigBooster.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigSoundCharacter.h"
#include "data/tables/GameLoadData.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Tweens.h"
#include "fight/BattleInfo.h"
#include "fight/BattleMenu.h"
#include "fight/CameraShake.h"
#include "fight/FightServices.h"
#include "fight/character/Controller.h"
#include "fight/character/FighterPhysicController.h"
#include "fight/character/HitboxArea.h"
#include "fight/rig/CharacterItemsData.h"
#include "fight/rig/SkinMapping.h"
#include "fight/states/BasicState.h"
#include "fight/states/CharacterAtkComboState.h"
#include "fight/states/CharacterBlockState.h"
#include "fight/states/CharacterDeadState.h"
#include "fight/states/CharacterHittedState.h"
#include "fight/states/CharacterIdleState.h"
#include "fight/states/CharacterJumpDownState.h"
#include "fight/states/CharacterJumpUpState.h"
#include "fight/states/CharacterMoveBackwardState.h"
#include "fight/states/CharacterMoveForwardState.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "fight/states/CharacterWakeUpState.h"
#include "fight/states/NullState.h"
#include "framework/animation/KFEngineAnimator.h"
#include "framework/audio/AudioHandle.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolTemplates.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "skills/BaseEffect.h"
#include "skills/BaseSkill.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

namespace {

// Throws instead of returning null, so callers can use the reference without a check. It is looked
// up anew on each call, so no pointer to the record is kept here.
GameData& Record() {
    GameData* data = GameData::I();
    if (data == nullptr) throw std::logic_error("a fighter needs the player record in the scene");
    return *data;
}

GlobalInfo& RunState() { return *GlobalInfo::I(); }

// Reaction slots of one kind: "beaten_Normal_01".."07" and so on.
void AddSlots(std::vector<std::string>& clips, std::vector<std::string>& bases, const std::vector<std::string>& names,
              const char* slotPrefix, size_t slotCount, const char* what) {
    // Slot numbers start at 1 and have two digits: the first name with the prefix "wakeUp_" goes
    // to "wakeUp_01". A name's position in the list alone decides which reaction it replaces.
    for (size_t i = 0; i < names.size(); ++i) {
        if (i >= slotCount) {
            // Logged once, because the return ends the whole list: nine names for seven slots give
            // one warning about 2 skipped clips.
            engine::Log::Warning("fighter: ", names.size() - slotCount, " ", what, " past the ", slotCount,
                                 " slots are skipped");
            return;
        }
        char slot[64];
        std::snprintf(slot, sizeof slot, "%s%02zu", slotPrefix, i + 1);
        clips.push_back(names[i]);
        bases.push_back(slot);
    }
}

// Each swap names its own base clip, so the order of the list carries no meaning here, unlike in
// AddSlots. Clip and base are pushed together because the two vectors are matched by index.
void AddSwaps(std::vector<std::string>& clips, std::vector<std::string>& bases, const std::vector<BaseNameAnim>& list) {
    for (const BaseNameAnim& swap : list) {
        clips.push_back(swap.animLink);
        bases.push_back(swap.animBase);
    }
}

// A pool entry for a cinematic asset "UltimateCutSceneData/<name>", or none when it is missing.
std::optional<KFramework::IntPoolData> CinematicEntry(const std::string& name, bool logMissing) {
    const std::string path = "UltimateCutSceneData/" + name;
    // Either source is enough: an asset that can be loaded, or a template registered under the
    // same path. Testing first lets the caller choose whether a missing asset is an error or
    // simply no cinematic.
    if (!engine::Resources::Exists(path) && !KFramework::PoolTemplates::IsRegistered(path)) {
        if (logMissing) engine::Log::Error("fighter: the cinematic ", path, " is missing; the fighter has none");
        return std::nullopt;
    }
    KFramework::PooledObject* templ = KFramework::PoolTemplates::Load(path);
    if (templ == nullptr) {
        if (logMissing) engine::Log::Error("fighter: the cinematic ", path, " cannot be built; the fighter has none");
        return std::nullopt;
    }
    KFramework::IntPoolData entry(name, templ, 1);
    entry.templateLink = path;
    return entry;
}

} // namespace

// Defined here, where the state headers are included, so the owning pointers to the states see
// complete types when they are created and destroyed.
BaseCharacter::BaseCharacter() = default;
BaseCharacter::~BaseCharacter() = default;

// ---- creation ----------------------------------------------------------------------------------------------------

void BaseCharacter::Awake() {
    if (bodyCollider) originalSizeBodyCollider = bodyCollider->size;
    if (bodyTrans) {
        // Turns the body's layer number into one bit, so layer 8 becomes 256, and adds the shared
        // extra layers. The opponent's CheckAtkComboHit casts with this mask, so a wrong layer
        // here means blows that find nothing.
        characterMask = (1u << static_cast<unsigned>(bodyTrans->Layer())) |
                        static_cast<uint32_t>(RunState().layerNoneCharacter);
        // The side comes from the body's tag. InitFighter derives isBigBoss from it, so this has
        // to be known before InitFighter runs.
        isNpc = bodyTrans->CompareTag(GlobalInfo::nameTagOrLayerNPC);
    }
}

void BaseCharacter::OnDestroy() {
    // States hold no scene objects; the model goes with the fighter's object.
    currentState = nullptr;
    // A granted ad may still be waiting for a free moment when the scene goes. The routine ends
    // with the fighter, so the log line is the one trace of the lost grant.
    if (mAdGrantWaiting)
        engine::Log::Info("fighter ", Name(), ": the battle was unloaded before the watched ultimate by ad could play; dropped");
}

// The order of the steps matters. The boss flag and the prefab name choose the model, the model
// supplies the animator that the overrides and the animation wrapper need, and the states come
// last because their LoadData may ask the fighter for what was built before. A failure in
// LoadModel throws out of here and leaves the fighter without states.
void BaseCharacter::InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdleArg,
                                std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power) {
    // Checked before any member changes, so a refused call leaves the fighter as it was.
    if (!anim || !power) throw std::invalid_argument("InitFighter: a fighter needs its animation and power records");
    // 1.
    isBigBoss = isNpc && GlobalInfo::canShowBigBoss;
    mCounterHits = 0;
    CharacterId = id;
    // True means that the sound has not been paused yet. The first paused Update therefore pauses
    // it once and clears the flag.
    isPauseAudio = true;
    animInfo = std::move(anim);
    powerInfo = std::move(power);
    // 2.
    nameAnimIdle = nameAnimIdleArg.empty() ? animInfo->idleAnim : nameAnimIdleArg;
    // 3.
    if (isBigBoss && GlobalInfo::currentBigBoss) namePrefab = GlobalInfo::currentBigBoss->nameLinkBigBossPrefab;
    else namePrefab = linkCharacterWeaponPart.empty() ? animInfo->linkCharacterPrefab : linkCharacterWeaponPart;
    // 4. and 5.
    LoadModel();
    // 6. and 7.
    BuildOverridePairs();
    // 8.
    KFE_Animator.Reset(model->AddComponent<KFramework::Anim::KFEngineAnimator>());
    characterItems.Reset(model->GetComponentInChildren<CharacterItemsData>(true));
    if (characterItems) {
        const int post = engine::Layers::NameToLayer("PostProcessing");
        if (post >= 0) characterItems->GetGameObject()->SetLayerRecursively(post);
    }
    skinMapping.Reset(model->GetComponentInChildren<SkinMapping>(true));
    // 9.
    if (physicHandler) physicHandler->SetWeightCharacter(powerInfo->weightCharacter);
    // 10.
    BuildSoundBank();
    // 11. to 13.
    LoadCinematics();
    // 14.
    MakeFSM();
}

// Takes the template from the preloaded cache when it is there and loads it by path otherwise.
// Every failure throws, so the code after this call can rely on a model and an animator.
void BaseCharacter::LoadModel() {
    CharacterTemplatePtr templ;
    if (auto cached = GameLoadData::allCharacterPrefabs.find(namePrefab); cached != GameLoadData::allCharacterPrefabs.end())
        templ = cached->second;
    else
        templ = engine::Template::Load(ConfigDataManager::CharacterPrefabPath(namePrefab));
    if (!templ) throw std::runtime_error("fighter: no model template '" + namePrefab + "'");
    if (!animatorHolder) throw std::runtime_error("fighter " + Name() + ": no animator holder in the template");
    // The model hangs under the animator holder and not directly under the fighter. PunchBoss can
    // then shake the holder without moving the fighter's own position.
    engine::GameObject* built = templ->Instantiate(animatorHolder.Get());
    if (built == nullptr) throw std::runtime_error("fighter: the model '" + namePrefab + "' could not be built");
    built->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    model.Reset(built);
    // An animator on the model's root wins; the children are searched only when the root has none.
    engine::Animator* found = built->GetComponent<engine::Animator>();
    if (found == nullptr) found = built->GetComponentInChildren<engine::Animator>(true);
    if (found == nullptr) throw std::runtime_error("fighter: the model '" + namePrefab + "' has no animator");
    animator.Reset(found);
    // The table starts from this animator's clips and is kept for the whole fight. The later calls
    // for moves and reactions all write into it.
    clipOverrides = KFramework::AnimationClipOverrides::FromAnimator(*found);
}

// Builds the clip swaps for the fighter's own moves. A big boss has named pairs in its table,
// while any other fighter fills a fixed row of slots by position. The reactions to blows are set
// separately, since they depend on the opponent.
void BaseCharacter::BuildOverridePairs() {
    std::vector<std::string> clips;
    std::vector<std::string> bases;
    if (isBigBoss) {
        if (const auto& boss = ConfigDataManager::configBigBossInfo) {
            AddSwaps(clips, bases, boss->arrayNameAnimBase);
            // This list is shared and not owned by the fighter, so building a boss replaces
            // whatever moves it held before.
            GameLoadData::listCurrentConfigCombatBigBoss = boss->listConfigCombatType01;
            for (const HitDataPtr& move : GameLoadData::listCurrentConfigCombatBigBoss) {
                if (!move) continue;
                clips.push_back(move->nameAnim);
                bases.push_back(move->nameAnimBase);
            }
        } else {
            engine::Log::Error("fighter: a big boss needs the big-boss table");
        }
    } else {
        // The order must match the names gathered below: idle, forward, backward and guard, then
        // the combo steps. Combo step 0 is thus the fifth name and lands on "combat_01".
        static const std::vector<std::string> kSlots = {"idle",      "move_forward", "move_backward",
                                                        "guard",     "combat_01",    "combat_02",
                                                        "combat_03", "combat_04",    "combat_05"};
        std::vector<std::string> names = {nameAnimIdle, animInfo->moveForwardAnim, animInfo->moveBackwardAnim,
                                          animInfo->blockAnim};
        // A missing move still adds an empty name. Skipping it would shift the later steps down,
        // and step 3 would play in the slot of step 2.
        for (const HitDataPtr& move : animInfo->listConfigCombat) names.push_back(move ? move->nameAnim : std::string());
        for (size_t i = 0; i < names.size(); ++i) {
            // Four basic clips and six combo steps make ten names for nine slots, so the warning
            // reports 1 and the sixth step gets no clip.
            if (i >= kSlots.size()) {
                engine::Log::Warning("fighter ", namePrefab, ": ", names.size() - kSlots.size(),
                                     " combo steps past the five slots are skipped");
                break;
            }
            clips.push_back(names[i]);
            bases.push_back(kSlots[i]);
        }
    }
    SetAnimOverride(clips, bases);
    if (isBigBoss) {
        // The head looks at the player (the boss's look-at is added with its AI).
        OnBigBossModelBuilt();
    }
}

// Copies the sound table into the handle's own record type. Without the table the handle is still
// initialised, with an empty list.
void BaseCharacter::BuildSoundBank() {
    if (!audioHandle) return;
    std::vector<KFramework::SoundData> list;
    if (const auto& table = ConfigDataManager::configSoundCharacter) {
        for (const ConfigSoundCharacterRecord& r : table->listData) {
            KFramework::SoundData d;
            d.nameSound = r.nameSound;
            d.clip = r.nameClip;
            d.volume = r.volume;
            d.pitch = r.pitch;
            d.isLoop = r.isLoop;
            list.push_back(std::move(d));
        }
    }
    audioHandle->InitAudio(list);
}

// Chooses which cinematics this fighter can play. In an ordinary battle each side uses the one
// named in its own record. In a big-boss battle only the player gets an ultimate cinematic, from
// the separate boss-battle field, and the boss gets its intro and death scenes instead.
void BaseCharacter::LoadCinematics() {
    // Cleared first, because the branches below may set nothing and an entry from an earlier init
    // would otherwise stay.
    ultimateCutSceneTimeLineData.reset();
    if (!GlobalInfo::canShowBigBoss) {
        if (!isBigBoss && !animInfo->nameLinkUltimateCutSceneTimeLineData.empty())
            ultimateCutSceneTimeLineData = CinematicEntry(animInfo->nameLinkUltimateCutSceneTimeLineData, true);
    } else if (!isNpc && !animInfo->nameLinkUltimateCutSceneTimeLineBigBossData.empty()) {
        ultimateCutSceneTimeLineData = CinematicEntry(animInfo->nameLinkUltimateCutSceneTimeLineBigBossData, true);
    }
    // The ultimate by ad is optional content: without its asset the fighter simply has none.
    ultimateAdsCutSceneTimeLineData =
        CinematicEntry(GlobalInfo::canShowBigBoss ? "Cutscene_Ads_SatteliteBoss" : "Cutscene_Ads_Sattelite", false);
    if (!isBigBoss) return;
    if (const auto& ai = ConfigDataManager::configBigBossAI) {
        baseCutSceneBossIntro = CinematicEntry(ai->nameLinkCutSceneBossIntro, true);
        baseCutSceneBossDead = CinematicEntry(ai->nameLinkCutSceneBossDead, true);
    }
    // The hit effect is built in code and not read from a table. Its pool name is the one
    // SpawnHitEffect switches to when a normal hit lands on a boss.
    EffectData hit;
    hit.intPoolData.namePoolObject = BossHitEffectName;
    hit.intPoolData.templateLink = "EffectHit/" + BossHitEffectName;
    hit.intPoolData.num = 1;
    hit.offset = glm::vec3(-0.3f, 1.0f, 0.0f);
    effectHitBigBossData = hit;
}

// Creates one object per state, which the fighter keeps and reuses for every later change. The raw
// pointers handed to ChangeState point at these objects, so running this again makes older ones
// invalid.
void BaseCharacter::MakeFSM() {
    nullState = std::make_unique<NullState>(this);
    idleState = std::make_unique<CharacterIdleState>(this);
    jumpUpState = std::make_unique<CharacterJumpUpState>(this);
    jumpDownState = std::make_unique<CharacterJumpDownState>(this);
    moveForwardState = std::make_unique<CharacterMoveForwardState>(this);
    moveBackwardState = std::make_unique<CharacterMoveBackwardState>(this);
    // Emptied first so that a repeated init does not append a second set of steps.
    atkComboState.clear();
    const size_t steps = animInfo->listConfigCombat.size();
    // One state per configured move. The last argument marks the final step: with five moves,
    // index 4 gets true and the others false.
    for (size_t i = 0; i < steps; ++i)
        atkComboState.push_back(std::make_unique<CharacterAtkComboState>(this, static_cast<int>(i), i + 1 == steps));
    blockState = std::make_unique<CharacterBlockState>(this);
    normalSkillState = std::make_unique<CharacterNormalSkillState>(this);
    ultimateState = std::make_unique<CharacterUltimateState>(this);
    ultimateCutSceneTimeLineState = std::make_unique<CharacterUltimateCutSceneTimeLineState>(this);
    ultimateAdsCutSceneTimeLineState = std::make_unique<CharacterUltimateAdsCutSceneTimeLineState>(this);
    hittedState = std::make_unique<CharacterHittedState>(this);
    deadState = std::make_unique<CharacterDeadState>(this);
    wakeUpState = std::make_unique<CharacterWakeUpState>(this);
    LoadStateData();
    // Assigned directly and not through ChangeState, so no exit or enter code runs yet. StartFight
    // makes the first real change.
    currentState = nullState.get();
}

// Only idle and the combo steps have data to load here. Before MakeFSM has run, the null check and
// the empty step list make this do nothing.
void BaseCharacter::LoadStateData() {
    if (idleState) idleState->LoadData();
    for (auto& step : atkComboState) step->LoadData();
}

// Puts a set of parts on the model, then switches off the objects in the part collider list. The
// list is read after SetCharacter, so it reflects the build just put on. A model without a skin
// mapping is left alone.
void BaseCharacter::DressWith(CharacterPartsSave& build, bool isWeaponPart, bool canCheckEffect) {
    if (!skinMapping) return;
    skinMapping->SetCharacter(build, isWeaponPart, canCheckEffect);
    for (const engine::Ref<engine::GameObject>& part : skinMapping->listPartCollider)
        if (engine::GameObject* o = part.Get()) o->SetActive(false);
}

// Fills this fighter's reaction slots from the opponent's record, because the attacker's style
// decides how the victim reels and gets up. The opponent must therefore be linked and already have
// its animation record; otherwise the error is logged and the current clips stay.
void BaseCharacter::SetAnimOverride() {
    BaseCharacter* opponent = _opponent.Get();
    if (opponent == nullptr || !opponent->animInfo) {
        engine::Log::Error("fighter ", Name(), ": reactions need an opponent");
        return;
    }
    const CharacterInfo& op = *opponent->animInfo;
    std::vector<std::string> clips;
    std::vector<std::string> bases;
    AddSlots(clips, bases, op.listNameAnimHittedNormal, "beaten_Normal_", CharacterInfo::HittedNormalCount,
             "normal reactions");
    AddSlots(clips, bases, op.listNameAnimHittedHard, "beaten_Hard_", CharacterInfo::HittedHardCount, "hard reactions");
    AddSlots(clips, bases, op.listNameAnimHittedSkill, "beaten_Skil_", CharacterInfo::HittedSkillCount,
             "skill reactions");
    AddSlots(clips, bases, op.listNameAnimHittedUltimate, "beaten_Ultimate_", CharacterInfo::HittedUltimateCount,
             "ultimate reactions");
    AddSlots(clips, bases, op.listNameAnimWakeUp, "wakeUp_", CharacterInfo::WakeUpCount, "wake-up clips");
    // Not mapped yet: the custom reaction clip an opponent's ad cinematic may name (no shipped cinematic does).
    SetAnimOverride(clips, bases);
}

// The boss version of the reaction setup. The pairs come from the boss table with their base
// names, so no slot numbering or slot limit applies.
void BaseCharacter::SetAnimOverrideHittedPlayerWithBigBoss() {
    const auto& boss = ConfigDataManager::configBigBossInfo;
    if (!boss) {
        engine::Log::Error("fighter: the big boss's reactions need the big-boss table");
        return;
    }
    std::vector<std::string> clips;
    std::vector<std::string> bases;
    AddSwaps(clips, bases, boss->arrayNameAnimHittedNormal);
    AddSwaps(clips, bases, boss->arrayNameAnimHittedHard);
    AddSwaps(clips, bases, boss->arrayNameAnimHittedSkill);
    AddSwaps(clips, bases, boss->arrayNameAnimHittedUltimate);
    AddSwaps(clips, bases, boss->arrayNameAnimWakeUp);
    // The boss's reaction clips are in the boss's clip library, which a hero's model does not list.
    if (engine::Animator* a = animator.Get();
        a && std::find(a->clipLibraries.begin(), a->clipLibraries.end(), BossClipLibrary) == a->clipLibraries.end()) {
        // An empty list first receives the animator's own controller. Otherwise the boss library
        // would become the sole entry and the hero's own clips would not be listed.
        if (a->clipLibraries.empty()) a->clipLibraries.push_back(a->controller);
        a->clipLibraries.push_back(BossClipLibrary);
        // Done before the overrides are applied, since they name clips from the library just
        // added. The search above keeps a second call from adding the library again.
        a->Rebind();
    }
    SetAnimOverride(clips, bases);
}

// All clip swaps end here. The two lists are matched by index and must have the same length.
// Changing the table alone has no effect on the model until ApplyTo hands it to the animator.
void BaseCharacter::SetAnimOverride(const std::vector<std::string>& clipNames, const std::vector<std::string>& baseNames) {
    GlobalInfo::SetAnimOverrideBattle(clipOverrides, clipNames, baseNames);
    if (engine::Animator* a = animator.Get()) clipOverrides.ApplyTo(*a);
}

// Enters idle and then pauses, so the fighter stands in its idle state but Update and FixedUpdate
// do nothing until the pause is lifted elsewhere.
void BaseCharacter::StartFight() {
    if (KFE_Animator) {
        KFE_Animator->playSpeed(1.0f);
        KFE_Animator->status(true);
    }
    ChangeState(idleState.get(), false);
    _isPause = true;
}

// ---- health and energy -------------------------------------------------------------------------------------------

float BaseCharacter::LoseStreakReduction() {
    // The share by which the opponent is eased after lost battles: 0.2 after two losses, 0.3 after
    // three, 0.4 from four on, and 0 below two or when the remote switch is off. It is used twice,
    // to cut the opponent's health and to raise the damage it takes.
    GameRemoteConfig* remote = GameRemoteConfigSingleton::instance();
    if (remote == nullptr || !remote->canNewRuleChangeDifficult) return 0.0f;
    if (GlobalInfo::loseCounter == 2) return 0.2f;
    if (GlobalInfo::loseCounter == 3) return 0.3f;
    if (GlobalInfo::loseCounter > 3) return 0.4f;
    return 0.0f;
}

// Sets the starting damage, health and energy from the build of this fighter's side. It must run
// after InitFighter, which decides isBigBoss, and before UpdateBoosterStat, which scales the
// maximums set here.
void BaseCharacter::UpdateValueHPAndMpInit() {
    GameData& d = Record();
    const auto& build = isNpc ? d.CurrentEnemy() : d.CurrentCharacter();
    // Combo damage: a normal hit and a final hit of this fighter's build (a big boss uses its record instead).
    const double dmg = build ? build->GetDmg() : 0.0;
    dmgCombo1 = engine::RoundToInt(dmg);
    // The final hit is worth one sixth more: a build damage of 600 gives 600 for a normal hit and
    // 700 for the final one.
    dmgCombo2 = engine::RoundToInt(dmg + dmg / 6.0);

    double h = 0.0;
    if (!isNpc) {
        h = build ? build->GetHp() : 0.0;
    } else if (isBigBoss) {
        h = GlobalInfo::currentBigBoss ? GlobalInfo::currentBigBoss->hp : 0.0;
    } else {
        // The level-up factor comes first and the easing is taken from the result: 1000 health at
        // factor 1.2 is 1200, and an easing of 0.2 leaves 960.
        h = (build ? build->GetHp() : 0.0) * d.percentUpNpc();
        h -= h * LoseStreakReduction();
    }
    // The shared percentage is written again on every call, so the scale of an earlier level does
    // not carry over into a level that has none.
    if (isNpc && GlobalInfo::currentConfigShowNpc && GlobalInfo::scaleValueNpc)
        GlobalInfo::PercentValueHP_P2 = GlobalInfo::scaleValueNpc->scaleHP;
    else
        GlobalInfo::PercentValueHP_P2 = 0.0f;
    const double p = isNpc ? GlobalInfo::PercentValueHP_P2 : GlobalInfo::PercentValueHP_P1;
    // The percentage is added on top: 960 with 0.5 gives 1440. The maximum has to be stored before
    // SetHP, which reports health as a share of it.
    maxHP = engine::RoundToInt(h + h * p);
    SetHP(maxHP);

    if (!isNpc) {
        // Only the player's maximum is set here. The starting energy follows in UpdateBoosterStat.
        maxMP = build ? build->GetMp() : 0.0f;
    } else if (isBigBoss) {
        maxMP = 0.0f;
        mMp = 0.0f;
    } else {
        maxMP = build ? build->GetMp() : 0.0f;
        const auto& level = GlobalInfo::currentConfigShowNpc;
        // Opponents marked Boss or Warning start with full energy and the others with none. These
        // are ordinary fighters of a level, not the big boss handled above, which has no energy at
        // all.
        const bool strong = level && (level->bossType == eBossType::Boss || level->bossType == eBossType::Warning);
        SetMP(strong ? maxMP : 0.0f);
    }
}

// Applies the boosters chosen before the fight. It belongs to the player's fighter, and both
// fighters need their maximum health set first, because one booster changes the opponent.
void BaseCharacter::UpdateBoosterStat() {
    IFightRewards& rewards = FightServices::Rewards();
    const auto& boosters = ConfigDataManager::configBooster;
    // A missing table, record or amount counts as 0, so that booster then changes nothing.
    auto firstAmount = [&](size_t record) -> float {
        if (!boosters || record >= boosters->records.size() || boosters->records[record].arrayAmountPercent.empty())
            return 0.0f;
        return boosters->records[record].arrayAmountPercent.front();
    };
    if (rewards.GetStatusBooster(0)) {
        canRoundToIntHP = true;
        // Health may start above the maximum, since SetHP has no upper limit. With a maximum of
        // 1000 and percentages of 0.1 and 0.2 the fighter starts at 1300, and the panel is told
        // 130 percent while maxHP stays 1000.
        SetHP(maxHP + engine::RoundToInt((GlobalInfo::PercentValueHP_P1 + GlobalInfo::percentBoosterHp) * maxHP));
    }
    // The first tutorial step gives a fixed amount, which SetMP still limits to the maximum.
    if (Record().stepTutorialBattle() == 0) {
        SetMP(50.0f);
    } else {
        float s = 0.0f;
        if (rewards.GetStatusBooster(2)) s += firstAmount(2);
        // The clamp keeps the share between empty and full: an amount of 0.5 starts a 100-point
        // bar at 50, and without the booster it starts at 0.
        s = std::clamp(s, 0.0f, 1.0f);
        SetMP(s * maxMP);
    }
    if (rewards.GetStatusBooster(3)) {
        if (BaseCharacter* op = _opponent.Get()) {
            const float a = firstAmount(3);
            op->canRoundToIntHP = true;
            // The amount is relative to the opponent's full health, so an amount of -0.2 on 1000
            // leaves it 800. The flag set just before is used up by this one report.
            op->SetHP(engine::RoundToInt(static_cast<double>(a) * op->maxHP + op->maxHP));
        }
    }
}

// All health changes go through here, so the floor at zero, the knock-out and the panel report
// stay together. With 30 health left, a blow of 50 passes in -20 and stores 0.
void BaseCharacter::SetHP(int32_t value) {
    mHp = std::max(value, 0);
    if (value <= 0) {
        GameData& d = Record();
        // In training a fighter that reaches zero is refilled at once instead of dying. The first
        // tutorial step is excluded, so there it can be knocked out.
        if (d.stepTutorialBattle() != 0 && d.CurrentGameMode() == GameMode::TRAINING) mHp = maxHP;
        else OnDead();
    }
    RaiseHpReport();
}

void BaseCharacter::RaiseHpReport() {
    BattleInfo* panel = battleInfo.Get();
    if (panel == nullptr) return;
    // A maximum of zero gives an empty bar instead of a division by zero. There is no cap at 1,
    // which is how boosted health shows above 100 percent.
    const float fraction = maxHP > 0 ? std::max(static_cast<float>(mHp) / static_cast<float>(maxHP), 0.0f) : 0.0f;
    const double scaled = static_cast<double>(fraction) * 100.0;
    // Rounding up keeps a living fighter from showing 0: 1 of 1000 health shows as 1 percent. A
    // booster start rounds to nearest instead, because 1.1 as a float is slightly more than 1.1,
    // and rounding up would show 111 for 110.
    const int percent = canRoundToIntHP ? engine::RoundToInt(scaled) : static_cast<int>(std::ceil(scaled));
    // The choice lasts for one report; later blows round up again.
    canRoundToIntHP = false;
    panel->eventUpdateHP.Invoke(fraction, percent);
}

void BaseCharacter::SetMP(float value) {
    // In training every request, even one that spends energy, leaves the bar full.
    if (Record().enableTrainingMode()) mMp = maxMP;
    else mMp = std::clamp(value, 0.0f, std::max(maxMP, 0.0f));
    if (BattleInfo* panel = battleInfo.Get()) panel->eventUpdateMP.Invoke(mMp);
}

// Sets the flag and nothing more. From here on ChangeState accepts only forced changes, and a
// waiting ad grant counts as due so that it can be dropped.
void BaseCharacter::OnDead() { _isDead = true; }

// Returns with half health, rounded down: 1001 gives 500. The dead flag has to be cleared before
// the change to idle, which would otherwise be refused.
void BaseCharacter::OnReborn() {
    SetHP(maxHP / 2);
    _isDead = false;
    ChangeState(idleState.get(), false);
}

bool BaseCharacter::isTraining() const { return Record().CurrentGameMode() == GameMode::TRAINING; }

// ---- states ------------------------------------------------------------------------------------------------------

void BaseCharacter::ChangeState(BasicState* nextState, bool force) {
    // A dead fighter stays in its state unless the caller forces the change, as the hit reaction
    // does for the blow that knocks it out.
    if (_isDead && !force) return;
    if (nextState == nullptr) {
        engine::Log::Error("fighter ", Name(), ": change to a state this fighter does not have");
        return;
    }
    if (currentState) {
        // The old state leaves before the new one is stored, so stateID() still names the old
        // state during ExitState and already names the new one during EnterState. Changing to the
        // state already running exits and enters it again.
        currentState->ExitState();
        currentState->runDeltalTime = 0.0f;
    }
    currentState = nextState;
    currentState->EnterState();
}

// Either enters the state at once, when no ad is required, or first asks for a rewarded ad. In the
// second case the change happens much later, through GrantUltimateAd.
void BaseCharacter::ChangeStateWithAds(BasicState* nextState, bool canForceAds, bool canEnterState, bool force) {
    if ((_isDead && !force) || !canEnterState) return;
    if (canForceAds) {
        ChangeState(nextState, false);
        return;
    }
    // One request at a time: a second press while the first ad is on its way is ignored.
    if (mAdRequestPending) return;
    // Stays set while the ad runs and while a grant waits. It is cleared by the failure callback
    // or by GrantUltimateAd once the grant is settled.
    mAdRequestPending = true;
    StartCoroutine(CRRequestUltimateAd(nextState, force));
}

namespace {
// A named function, not a lambda, in the routine below (a lambda in a coroutine frame warns).
bool AtNormalSpeed() { return engine::Time::TimeScale() >= 1.0; }
} // namespace

engine::Routine BaseCharacter::CRRequestUltimateAd(BasicState* nextState, bool /*force*/) {
    // Waits twice for the end of a frame and for normal speed, so a slow motion that starts right
    // after the press also ends first. Both callbacks set the speed to 1, which would cut such a
    // slow motion short.
    co_await engine::EndOfFrame();
    co_await engine::WaitUntil(AtNormalSpeed);
    co_await engine::EndOfFrame();
    co_await engine::WaitUntil(AtNormalSpeed);
    // The fight is frozen before the ad opens. Each callback undoes both settings before it looks
    // at the fighter, so the game resumes even if the fighter is gone by then.
    BattleMenu::isPause = true;
    engine::Time::SetTimeScale(0.0);
    // The ad can outlast the fighter, so the callbacks hold a checked reference. The state pointer
    // belongs to the fighter and is used only once that reference has resolved.
    engine::Ref<BaseCharacter> self(this);
    FightServices::Rewards().ShowRewardAds(
        "Menu/BattleMenu", "Ultimate Ads",
        [self, nextState] {
            BattleMenu::isPause = false;
            engine::Time::SetTimeScale(1.0);
            if (BaseCharacter* f = self.Get()) f->GrantUltimateAd(nextState);
        },
        [self] {
            BattleMenu::isPause = false;
            engine::Time::SetTimeScale(1.0);
            if (BaseCharacter* f = self.Get()) f->mAdRequestPending = false;
        });
}

// A watched ad is never lost and never cuts what runs: a skill, an in-fight ultimate or a cinematic begun
// while the ad was on its way (the press and the ad are two frames apart) plays to its end first. Only the
// end of the fight drops the grant.
bool BaseCharacter::AdGrantFightOver() const {
    const BaseCharacter* op = _opponent.Get();
    return _isDead || (op != nullptr && op->isDead());
}

// The listed states must play to their end first. In any other state the grant still waits for the
// pause to end and for the target state to accept entry.
bool BaseCharacter::CanTakeAdGrant(BasicState* nextState) const {
    switch (stateID()) {
    case StateID::NormalSkillStateID:
    case StateID::UltimateStateID:
    case StateID::UltimateCutSceneTimeLineStateID:
    case StateID::UltimateAdsCutSceneTimeLineStateID:
        return false;
    default:
        return !_isPause && nextState->CanEnterState();
    }
}

// A finished fight also counts as due. Without that, the waiting routine would never end once a
// fighter was down.
bool BaseCharacter::AdGrantDue(BasicState* nextState) const { return AdGrantFightOver() || CanTakeAdGrant(nextState); }

// Handles the reward of a watched ad. If the moment is wrong it starts a routine that waits and
// then calls back here; otherwise it drops the grant after the fight or enters the state. The
// request flag stays set during the wait, so a further press cannot start a second ad.
void BaseCharacter::GrantUltimateAd(BasicState* nextState) {
    if (!AdGrantDue(nextState)) {
        mAdGrantWaiting = true;
        StartCoroutine(CRGrantUltimateAd(nextState));
        return;
    }
    mAdRequestPending = false;
    if (AdGrantFightOver()) {
        engine::Log::Info("fighter ", Name(), ": the fight ended before the watched ultimate by ad could play; dropped");
        return;
    }
    ChangeState(nextState, false);
}

engine::Routine BaseCharacter::CRGrantUltimateAd(BasicState* nextState) {
    // A named object that lives in the routine's frame, so the condition remains valid for the
    // whole wait.
    const std::function<bool()> due = std::bind(&BaseCharacter::AdGrantDue, this, nextState);
    co_await engine::WaitUntil(due);
    // Cleared before the call, because GrantUltimateAd tests the conditions again and sets the
    // flag anew if it has to keep waiting.
    mAdGrantWaiting = false;
    GrantUltimateAd(nextState);
}

StateID BaseCharacter::stateID() const { return currentState ? currentState->ID() : StateID::NullStateID; }

// An index outside the list gives null instead of failing: with five steps, index 5 has no state.
CharacterAtkComboState* BaseCharacter::AtkComboStep(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= atkComboState.size()) return nullptr;
    return atkComboState[static_cast<size_t>(index)].get();
}

// ---- frame -------------------------------------------------------------------------------------------------------

void BaseCharacter::Update() {
    if (_isPause) {
        // The sound is paused once, in the first paused frame, and the flag remembers that it has
        // to be resumed later.
        if (isPauseAudio && audioHandle) {
            audioHandle->PauseSound();
            isPauseAudio = false;
        }
        return;
    }
    if (physicHandler && bodyCollider) {
        const engine::CapsuleCollider2D& body = *bodyCollider;
        // The contact checks come before input and state code, so both decide on this frame's
        // ground, wall and opponent contacts and not on the last frame's.
        physicHandler->CheckGround(body);
        physicHandler->CheckHitWall(body);
        physicHandler->CheckHitColOpponent(body);
        physicHandler->CheckHitColAtkOpponent(body);
    }
    if (!isPauseAudio && audioHandle) {
        audioHandle->ResumeSound();
        isPauseAudio = true;
    }
    if (inputCtr) inputCtr->UpdateInput();
    if (currentState == nullptr) return;
    // The time is added before the state runs, so the state's first frame already counts its own
    // length.
    currentState->runDeltalTime += static_cast<float>(engine::Time::DeltaTime());
    currentState->ExcuseState();
    // ExcuseState may itself change the state, so this asks whichever state is current now, which
    // can be one that was entered a moment ago.
    if (currentState) currentState->CheckNextState();
}

void BaseCharacter::FixedUpdate() {
    if (_isPause || currentState == nullptr) return;
    currentState->FixedExcuseState();
}

// ---- facing and direction ----------------------------------------------------------------------------------------

void BaseCharacter::UpdateFacingEnemy() {
    // An airborne fighter keeps its facing until it lands, and a big boss does not turn at all.
    if (isBigBoss || !isGround()) return;
    BaseCharacter* op = _opponent.Get();
    if (op == nullptr || !bodyTrans) return;
    // The comparison is strict, so two fighters at the same x leave this one facing left.
    isFacingRight = op->Trans().Position().x > Trans().Position().x;
    engine::Transform& body = BodyTransform();
    // Turning is done by mirroring the x scale, and the rotation is set back to identity so that
    // the mirror alone decides the facing.
    body.SetLocalScale(glm::vec3(isFacingRight ? 1.0f : -1.0f, 1.0f, 1.0f));
    body.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Gives the direction of a blow in the plane of the fight. On the ground, or without an opponent,
// it follows the body's right axis and the facing. In the air it points at the opponent with
// length 1: an offset of 3 across and 4 up gives (0.6, 0.8).
glm::vec2 BaseCharacter::GetAtkDirection(bool /*horizontalOnly*/) const {
    BaseCharacter* op = _opponent.Get();
    if (isGround() || op == nullptr) {
        const glm::vec3 right = bodyTrans ? BodyTransform().Right() : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec2 r(right.x, right.y);
        return isFacingRight ? r : -r;
    }
    const glm::vec3 d = op->Trans().Position() - Trans().Position();
    const glm::vec2 flat(d.x, d.y);
    const float length = glm::length(flat);
    // Two fighters at one point have no direction between them.
    return length > 1e-6f ? flat / length : glm::vec2(0.0f);
}

// ---- blows -------------------------------------------------------------------------------------------------------

bool BaseCharacter::OnGetHit(const glm::vec3& position, const glm::vec3& direction, const HitEvent& hitEvent,
                             float durationStun, bool canCustomUpdateHitted) {
    BaseCharacter* attacker = _opponent.Get();
    // 1. A combo blow on a guard is blocked.
    if (stateID() == StateID::BlockStateID && attacker && !attacker->isBigBoss &&
        attacker->stateID() == StateID::AtkComboStateID && blockState) {
        // A blocked blow ends here without damage, hit sound or hit effect. The attacker is told
        // through its flags, and HitOpponent gives no energy while the victim is still in its
        // guard.
        attacker->isHitAtkOP = false;
        attacker->isHitAtkBlock = true;
        blockState->hitEvent = hitEvent;
        blockState->ReloadState(nullptr);
        return true;
    }
    // 2. to 4.
    if (audioHandle) audioHandle->PlaySound(hitEvent.nameSoundHitted);
    if (attacker) {
        if (attacker->physicHandler) attacker->physicHandler->StopHorizontal();
        attacker->isHitAtkOP = true;
        attacker->isHitAtkBlock = false;
        // Spawned by the attacker, since the effect is normally pooled under the attacker's
        // character id.
        attacker->SpawnHitEffect(hitEvent.effectHitData, position, direction);
    }
    // 5. Damage first, so the reaction knows whether the blow knocked out.
    OnGetDame(hitEvent.hitIndex, 0.0f);
    // 6. A big boss does not react; it shakes, punches and flashes.
    if (isBigBoss) {
        if (attacker) PunchBoss(hitEvent, *attacker);
        return true;
    }
    if (!hittedState) return true;
    if (canCustomUpdateHitted) {
        // 7. A skill blow on a fighter already reeling re-runs the reaction without leaving it.
        const bool reeling = stateID() == StateID::HittedStateID;
        // The change is forced because the damage just dealt may have set the dead flag, and a
        // knocked-out fighter still has to play its reaction.
        if (!reeling) ChangeState(nullState.get(), true);
        hittedState->SetHitEvent(hitEvent);
        // The blow's own extra stun and the caller's are added: 0.2 and 0.3 seconds lengthen the
        // reaction by 0.5.
        hittedState->AddDurationStun(hitEvent.plusDurationStun + durationStun);
        // EnterState is called directly for a reeling fighter, so ExitState does not run and
        // ChangeState does not reset the state's clock.
        if (reeling) hittedState->EnterState();
        else ChangeState(hittedState.get(), true);
    } else {
        // 8.
        ChangeState(nullState.get(), true);
        // Stored after the null state has taken over. A reaction that was still running has then
        // finished its exit code and cannot disturb the new blow's data.
        hittedState->SetHitEvent(hitEvent);
        hittedState->AddDurationStun(hitEvent.plusDurationStun + durationStun);
        ChangeState(hittedState.get(), true);
    }
    return true;
}

// Shows a blow on a big boss through the camera, the model's holder and a red flash, while the
// boss's state goes on. The final combo hit uses the shake strengths from its data. Other hits use
// a small fixed sideways push: with the attacker facing left, the holder is punched by -0.05.
void BaseCharacter::PunchBoss(const HitEvent& hitEvent, const BaseCharacter& attacker) {
    const bool final = hitEvent.hitIndex == HitDataIndexName::ATK_COMBO_FINAL;
    const float sign = attacker.isFacingRight ? 1.0f : -1.0f;
    PunchShakeInfo camera = hitEvent.cameraShakeHitted;
    if (!final) camera.directorShake.x = 0.1f;
    CameraShake::StartShakeCamera(CameraShake::Mirrored(camera, sign));

    if (engine::GameObject* holder = animatorHolder.Get()) {
        const PunchShakeInfo& body = hitEvent.shakeOpponentOnHitted;
        const glm::vec3 punch((final ? body.directorShake.x : 0.05f) * sign, body.directorShake.y, 0.0f);
        // The tween can still be running when the boss is removed, so its end callback goes
        // through a checked reference.
        engine::Ref<engine::GameObject> held(holder);
        auto tween = engine::Tweens::PunchPosition(holder->GetTransform(), punch, body.durationShake, body.vibrato, 1.0f);
        // The punch keeps its pace while the game runs in slow motion or stands still.
        tween->SetIgnoreTimeScale(true);
        // Returns the holder to its origin, so offsets left by overlapping punches do not add up
        // and push the model out of place.
        tween->OnComplete([held] {
            if (engine::GameObject* h = held.Get()) h->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        });
    }
    if (engine::SkinnedMeshRenderer* renderer = bigBossMaterials.Get()) {
        // An earlier flash is ended before the new one starts. A flash that began from a half-red
        // colour would return to that colour and leave the boss tinted.
        engine::Tweens::Kill(renderer, true);
        engine::Ref<engine::SkinnedMeshRenderer> ref(renderer);
        auto flash = engine::Tweens::Color(
            renderer,
            [ref] {
                engine::Material* m = ref ? ref->GetMaterial() : nullptr;
                return m ? m->color : glm::vec4(1.0f);
            },
            [ref](const glm::vec4& c) {
                if (engine::Material* m = ref ? ref->GetMaterial() : nullptr) m->color = c;
            },
            glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), 0.15f);
        // Two passes make one flash, to red and back to the starting colour.
        flash->SetLoops(2, engine::LoopType::Yoyo);
    }
}

// Takes damage from the opponent. A custom amount of zero means that the damage is looked up by
// hit type; any other amount is used as it is, without percentages or level factor, though the
// double-damage switch still applies.
void BaseCharacter::OnGetDame(HitDataIndexName hitDataIndex, float customDame) {
    FightServices::GameManager().Vibration();
    const double m = GlobalInfo::canMultipDame ? 2.0 : 1.0;
    BaseCharacter* attacker = _opponent.Get();
    const bool custom = customDame != 0.0f;
    int damage = 0;
    if (custom) {
        damage = engine::RoundToInt(std::fabs(static_cast<double>(customDame)) * m);
    } else {
        double b = 0.0;
        const bool bossAttacker = attacker && attacker->isBigBoss && GlobalInfo::currentBigBoss;
        // Normal and final combo hits come from the attacker's build, or from the boss record when
        // a boss strikes. Other hits use the attacker's power table. A hit without an entry does 0
        // damage but is still counted.
        if (hitDataIndex == HitDataIndexName::ATK_COMBO_NORMAL)
            b = bossAttacker ? GlobalInfo::currentBigBoss->dmgNormal : (attacker ? attacker->dmgCombo1 : 0);
        else if (hitDataIndex == HitDataIndexName::ATK_COMBO_FINAL)
            b = bossAttacker ? GlobalInfo::currentBigBoss->dmgHard : (attacker ? attacker->dmgCombo2 : 0);
        else if (const HitPowerConfigRecord* power = GetHitPowerData(hitDataIndex))
            b = power->dame;
        double p = 0.0;
        double scale = 1.0;
        // isNpc speaks of the victim, so this branch gathers the player's bonuses: the level's
        // percentage, the damage booster and the easing after lost battles are summed before they
        // are applied.
        if (isNpc) {
            if (!GlobalInfo::currentConfigShowNpc) GlobalInfo::PercentValueDMG_P1 = 0.0f;
            p = GlobalInfo::PercentValueDMG_P1;
            if (FightServices::Rewards().GetStatusBooster(1)) p += GlobalInfo::percentBoosterDmg;
            p += LoseStreakReduction();
        } else {
            // Worked out afresh for each blow, so the percentage follows the current level and
            // falls to 0 when the level has no scale.
            GlobalInfo::PercentValueDMG_P2 = (GlobalInfo::currentConfigShowNpc && GlobalInfo::scaleValueNpc)
                                                 ? GlobalInfo::scaleValueNpc->scaleDMG
                                                 : 0.0f;
            p = GlobalInfo::PercentValueDMG_P2;
            // A levelled-up ordinary opponent hits harder by its level-up factor.
            const double up = Record().percentUpNpc();
            // Only a factor above 1 counts, so this can strengthen an ordinary opponent but not
            // weaken it. A big boss keeps its own values.
            if (!(attacker && attacker->isBigBoss) && up > 1.0) scale = up;
        }
        // Percentages add to the base and the factors multiply the result. A base of 100 with 0.2,
        // no doubling and a level factor of 1.5 gives 180.
        damage = engine::RoundToInt(std::fabs(b + b * p) * m * scale);
    }
    SetHP(mHp - damage);
    // Custom damage does not push the opponent toward a forced skill or ultimate.
    if (!custom) CountForcing(damage);
    if (attacker) attacker->counterHitOpponent += 1;
    CountHit();
}

// Counts the blows this fighter has taken and passes the total to its panel. Without a panel
// nothing is counted; InitFighter sets the count back to zero.
void BaseCharacter::CountHit() {
    BattleInfo* panel = battleInfo.Get();
    if (panel == nullptr) return;
    mCounterHits += 1;
    panel->eventUpdateTotalHit.Invoke(this, mCounterHits);
}

// Lets an ordinary opponent answer with an ultimate or a skill after it has lost enough health.
// Both sums grow by the damage as a share of full health. With a limit of 0.25 and blows of 0.1,
// the third blow raises the flag.
void BaseCharacter::CountForcing(int damage) {
    bool* forceUltimate = ForceFlag(true);
    bool* forceSkill = ForceFlag(false);
    if (!isNpc || isBigBoss || forceUltimate == nullptr || forceSkill == nullptr) return;
    if (Record().stepTutorialBattle() == 0 || !GlobalInfo::currentConfigShowNpc || maxHP <= 0) return;
    const auto& level = *GlobalInfo::currentConfigShowNpc;
    const float share = static_cast<float>(damage) / static_cast<float>(maxHP);
    // While the flag is up nothing is added, so the next round of counting starts after the flag
    // has been taken down. The amount above the limit is dropped when the sum returns to zero.
    if (!*forceUltimate) {
        counterPercentCanForceUltimateNpc += share;
        if (counterPercentCanForceUltimateNpc >= level.forceUltimate) {
            *forceUltimate = true;
            counterPercentCanForceUltimateNpc = 0.0f;
        }
    }
    if (!*forceSkill) {
        counterPercentCanForceSkillNpc += share;
        if (counterPercentCanForceSkillNpc >= level.forceNormal) {
            *forceSkill = true;
            counterPercentCanForceSkillNpc = 0.0f;
        }
    }
}

// Searches the attacker's power records, not this fighter's own, and returns the first match. The
// pointer refers into the attacker's data, so it should be used at once and not stored.
const HitPowerConfigRecord* BaseCharacter::GetHitPowerData(HitDataIndexName index) const {
    BaseCharacter* attacker = _opponent.Get();
    if (attacker == nullptr || !attacker->powerInfo) return nullptr;
    for (const HitPowerConfigRecord& r : attacker->powerInfo->records)
        if (r.id == index) return &r;
    return nullptr;
}

// Runs on the attacker, so the opponent here is the one struck. An effect is decoration: if it
// cannot be spawned the problem ends here and the blow still counts.
void BaseCharacter::SpawnHitEffect(const EffectData& data, const glm::vec3& position, const glm::vec3& direction) {
    int listId = CharacterId;
    std::string pool = data.intPoolData.namePoolObject;
    BaseCharacter* op = _opponent.Get();
    // A normal hit on a big boss shows the boss's own effect, which is looked up under the boss's
    // character id. Other effects keep the attacker's list.
    if (op && op->isBigBoss && pool == NormalHitEffectName) {
        listId = op->CharacterId;
        pool = BossHitEffectName;
    }
    if (pool.empty()) return;
    KFramework::PoolManager* pools = KFramework::PoolManager::I();
    KFramework::PooledObject* spawned = nullptr;
    try {
        spawned = pools ? pools->SpawnObject(listId, pool) : nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("fighter ", Name(), ": no hit effect: ", e.what());
        return;
    }
    auto* effect = dynamic_cast<BaseEffect*>(spawned);
    if (effect == nullptr) {
        // An object of the wrong kind goes straight back, so the pool does not lose it.
        if (spawned) spawned->ReturnToPool();
        return;
    }
    const float s = direction.x > 0.0f ? 1.0f : -1.0f;
    engine::Transform& t = effect->GetTransform();
    glm::vec3 scale = t.LocalScale();
    // A reused effect may still be mirrored from its last hit. Taking the absolute value first
    // makes the sign depend on this blow alone.
    scale.x = s * std::fabs(scale.x);
    t.SetLocalScale(scale);
    // The sideways offset is mirrored with the blow: a hit at x 2 with an offset of -0.3 lands at
    // 1.7 when moving right and at 2.3 when moving left.
    t.SetPosition(glm::vec3(position.x + s * data.offset.x, position.y + data.offset.y,
                            position.z - 0.5f + data.offset.z));
    effect->StartEffect();
}

// Tests whether the current combo step reaches the opponent. It moves the shared hit box to the
// step's place, looks for the opponent's colliders there and delivers one blow at most. The result
// tells the caller whether a target was found.
bool BaseCharacter::CheckAtkComboHit(const ConfigHitDataCombat& data, float durationStun) {
    BaseCharacter* op = _opponent.Get();
    engine::BoxCollider2D* box = HitCollider.Get();
    if (op == nullptr || box == nullptr) return false;
    engine::Transform& t = box->GetTransform();
    // Place, angle and size are all set before the bounds are read, because one hit box serves
    // every step and still holds the last one's shape.
    t.SetLocalPosition(data.hitEvent.hitCollider.localPos);
    t.SetLocalEulerAngles(data.hitEvent.hitCollider.localRot);
    box->size = data.hitEvent.hitCollider.size;
    const engine::Bounds2D bounds = box->Bounds();
    const engine::Rigidbody2D* own = physicHandler ? physicHandler->rigidBody.Get() : nullptr;
    // With no direction and no distance, the cast only tests what overlaps the box where it
    // stands.
    const auto hits = engine::Physics2D::BoxCastAll(bounds.Center(), bounds.Size(), t.EulerAngles().z, glm::vec2(0.0f),
                                                    0.0f, op->characterMask, own);
    for (const engine::RaycastHit2D& hit : hits) {
        engine::Collider2D* collider = hit.collider.Get();
        if (collider == nullptr) continue;
        const bool body = collider == static_cast<engine::Collider2D*>(op->bodyCollider.Get());
        const HitboxArea* area = collider->GetComponent<HitboxArea>();
        // The mask covers whole layers, so a hit can belong to something else. Only the opponent's
        // body collider or a hit area that names the opponent as its parent counts.
        if (!body && !(area && area->parent.Get() == op)) continue;
        const glm::vec2 dir = GetAtkDirection(true);
        HitOpponent(glm::vec3(hit.point.x, hit.point.y, 0.0f), glm::vec3(dir.x, dir.y, 0.0f), data.hitEvent, durationStun);
        return true;
    }
    return false;
}

// Delivers a blow and then rewards the attacker. The combo state is told that the hit landed, and
// energy is added only if the opponent is not guarding. Blows thrown from other states deal damage
// but give no energy here.
void BaseCharacter::HitOpponent(const glm::vec3& point, const glm::vec3& direction, const HitEvent& hitEvent,
                                float durationStun) {
    BaseCharacter* op = _opponent.Get();
    if (op == nullptr) return;
    if (!op->OnGetHit(point, direction, hitEvent, durationStun, false)) return;
    if (stateID() != StateID::AtkComboStateID || currentState == nullptr) return;
    // Lives on the stack, so ReloadState can use the pointer only during the call.
    AtkReloadParam landed(true, false);
    currentState->ReloadState(&landed);
    if (op->stateID() != StateID::BlockStateID) SetMP(mMp + PlusMPOnHit);
}

// ---- animation ---------------------------------------------------------------------------------------------------

void BaseCharacter::PlayAnimation(int animHash, bool loop, bool force) {
    // These animation calls simply do nothing when the fighter has no animator wrapper yet, so
    // states need not check for it.
    if (KFE_Animator) KFE_Animator->Play(animHash, loop, force);
}

void BaseCharacter::PlayAnimation(const std::string& animName, bool loop, bool force) {
    if (KFE_Animator) KFE_Animator->Play(animName, loop, force);
}

void BaseCharacter::CroosFadeAnimation(const std::string& animName, float duration, float currentAnimTime,
                                       float transitionTime) {
    if (KFE_Animator) KFE_Animator->CrossFade(animName, duration, currentAnimTime, transitionTime);
}

void BaseCharacter::CroosFadeAnimation(int animHash, float duration, float currentAnimTime, float transitionTime) {
    if (KFE_Animator) KFE_Animator->CrossFade(animHash, duration, currentAnimTime, transitionTime);
}

float BaseCharacter::ClipLength(const std::string& clipName) const {
    // A fighter without an animator answers -1, which callers can tell apart from a real clip
    // length.
    return KFE_Animator ? KFE_Animator->GetAnimDuration(clipName) : -1.0f;
}

void BaseCharacter::SetAnimatorSpeed(float speed) {
    if (KFE_Animator) KFE_Animator->playSpeed(speed);
}

// ---- helpers -----------------------------------------------------------------------------------------------------

bool BaseCharacter::isGround() const { return physicHandler ? physicHandler->isGround : false; }
// Without a physics handler every contact reads as false, so such a fighter counts as airborne and
// UpdateFacingEnemy leaves it alone.
bool BaseCharacter::isHitWall() const { return physicHandler ? physicHandler->isHitWall : false; }
bool BaseCharacter::isHitOpponent() const { return physicHandler ? physicHandler->isHitOpponent : false; }
bool BaseCharacter::isHitAtkOpponent() const { return physicHandler ? physicHandler->isHitAtkOpponent : false; }

engine::Transform& BaseCharacter::Trans() const { return GetTransform(); }

// Needs the body to be set; the callers here test bodyTrans first.
engine::Transform& BaseCharacter::BodyTransform() const { return bodyTrans->GetTransform(); }

// For code that cannot work without input: it throws with the fighter's name. Update tests the
// pointer itself and simply skips input while there is none.
Controller& BaseCharacter::Input() const {
    if (!inputCtr) throw engine::NullReferenceError("fighter " + Name() + " has no input yet");
    return *inputCtr;
}

// Finds the deepest object in the model whose name starts with the prefix. If matches lie at
// depths 2 and 4, the one at 4 is returned. The model's root is searched as well, and an empty
// prefix finds nothing.
engine::GameObject* BaseCharacter::FindModelChildByPrefix(const std::string& prefix) const {
    engine::GameObject* root = model.Get();
    if (root == nullptr || prefix.empty()) return nullptr;
    engine::GameObject* best = nullptr;
    int bestDepth = -1;
    std::vector<std::pair<engine::GameObject*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        auto [o, depth] = stack.back();
        stack.pop_back();
        // The depth must be strictly greater, so among equally deep matches the first one visited
        // is kept.
        if (o->Name().rfind(prefix, 0) == 0 && depth > bestDepth) {
            best = o;
            bestDepth = depth;
        }
        const auto& children = o->Children();
        // Pushed in reverse because the stack hands back the last entry first. Children are thus
        // visited in their own order, which settles ties in favour of the earlier one.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({it->get(), depth + 1});
    }
    return best;
}

// Spawns from this fighter's own pools. Any failure gives null and not an exception, so callers
// have to check the result.
BaseEffect* BaseCharacter::SpawnEffectFromPool(const std::string& namePool) const {
    KFramework::PoolManager* pools = KFramework::PoolManager::I();
    KFramework::PooledObject* spawned = nullptr;
    try {
        spawned = pools ? pools->SpawnObject(CharacterId, namePool) : nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("fighter ", Name(), ": no effect: ", e.what());
        return nullptr;
    }
    auto* effect = dynamic_cast<BaseEffect*>(spawned);
    if (effect == nullptr && spawned) {
        engine::Log::Error("fighter ", Name(), ": pool '", namePool, "' holds no effect");
        spawned->ReturnToPool();
    }
    return effect;
}

// Works like the effect version, but also logs when the pool hands out nothing at all.
BaseSkill* BaseCharacter::SpawnSkillFromPool(const std::string& namePool) const {
    KFramework::PoolManager* pools = KFramework::PoolManager::I();
    KFramework::PooledObject* spawned = nullptr;
    try {
        spawned = pools ? pools->SpawnObject(CharacterId, namePool) : nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("fighter ", Name(), ": no skill object from pool '", namePool, "': ", e.what());
        return nullptr;
    }
    auto* skill = dynamic_cast<BaseSkill*>(spawned);
    if (skill == nullptr) {
        engine::Log::Error("fighter ", Name(), ": no skill object from pool '", namePool, "'");
        if (spawned) spawned->ReturnToPool();
        return nullptr;
    }
    // A reused object still stands where its last use ended, so it is put back at the world origin
    // before the caller gets it.
    skill->GetTransform().SetPosition(glm::vec3(0.0f));
    return skill;
}

// The layer depends on whether the fighter is on the ground, so this has to be called again when
// that changes.
void BaseCharacter::CheckLayerOfChar() {
    GlobalInfo::CheckLayerOfChar(bodyTrans.Get(), isBigBoss, isNpc, isGround());
}
