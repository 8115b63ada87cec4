/*
 * Sets up a big boss on top of the base fighter. Awake finds the AI, InitFighter checks the battle
 * and prepares the boss's skin, and MakeFSM fills the few state slots the boss uses. MakeFSM uses
 * the AI without a check of its own, so the reference has to be in place before it runs.
 */
#include "fight/character/NpcBossControl.h"

#include <stdexcept>

#include "data/record/GlobalInfo.h"
#include "data/tables/GameLoadData.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/ai/AIBossControl.h"
#include "fight/ai/ControllerIK.h"
#include "fight/ai/NPCBossAtkComboState.h"
#include "fight/ai/NPCBossIdleState.h"
#include "fight/character/Controller.h"
#include "fight/states/CharacterBlockState.h"
#include "fight/states/CharacterDeadState.h"
#include "fight/states/CharacterHittedState.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "fight/states/CharacterWakeUpState.h"
#include "fight/states/NullState.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

KF_REGISTER_COMPONENT(NpcBossControl)

void NpcBossControl::Awake() {
    BaseCharacter::Awake();
    // A reference already set in the template wins; the lookup is the fallback.
    if (!aiBossControl) aiBossControl.Reset(GetComponent<AIBossControl>());
}

void NpcBossControl::InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdle,
                                 std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power) {
    // Both checks stand before the base call, so a wrong setup stops before building starts.
    if (!aiBossControl) throw std::runtime_error("fighter " + Name() + ": the boss template has no AIBossControl");
    if (!GlobalInfo::canShowBigBoss || !GlobalInfo::currentBigBoss)
        throw std::runtime_error("fighter " + Name() + ": a big boss fights only in a big-boss battle");
    BaseCharacter::InitFighter(id, linkCharacterWeaponPart, nameAnimIdle, std::move(anim), std::move(power));
    inputCtr = std::make_unique<Controller>();
    if (SkinMapping* rig = skinMapping.Get()) {
        rig->SetSkinBigBoss();
        for (const engine::Ref<engine::GameObject>& part : rig->listPartCollider)
            if (engine::GameObject* o = part.Get()) o->SetActive(false);
    }
    // Cleared first, so a model with no child matching the prefix doesn't keep a renderer from an
    // earlier call.
    bigBossMaterials.Reset(nullptr);
    if (GlobalInfo::currentBigBoss)
        if (engine::GameObject* skin = FindModelChildByPrefix(GlobalInfo::currentBigBoss->nameParentPartLink))
            bigBossMaterials.Reset(skin->GetComponent<engine::SkinnedMeshRenderer>());
    UpdateValueHPAndMpInit();
}

void NpcBossControl::OnBigBossModelBuilt() {
    engine::GameObject* holder = animator ? animator->GetGameObject() : nullptr;
    if (holder == nullptr) return;
    ControllerIK* ik = holder->GetComponent<ControllerIK>();
    // Reuses a component already on the animator's object, so a second call doesn't add another.
    if (ik == nullptr) ik = holder->AddComponent<ControllerIK>();
    ik->SetData(this);
    controllerIK.Reset(ik);
}

void NpcBossControl::MakeFSM() {
    AIBossControl* ai = aiBossControl.Get();
    // Runs before the idle and combo states are handed the AI.
    ai->InitData(this);
    nullState = std::make_unique<NullState>(this);
    idleState = std::make_unique<NPCBossIdleState>(this, ai);
    // An emptied slot is an action the boss lacks; code that switches to one must expect null.
    jumpUpState.reset();
    jumpDownState.reset();
    moveForwardState.reset();
    moveBackwardState.reset();
    atkComboState.clear();
    // With three entries the steps get indexes 0, 1 and 2, and just the one at 2 is marked last.
    // An empty list gives no moves.
    const size_t moves = GameLoadData::listCurrentConfigCombatBigBoss.size();
    for (size_t i = 0; i < moves; ++i)
        atkComboState.push_back(std::make_unique<NPCBossAtkComboState>(this, ai, static_cast<int>(i), i + 1 == moves));
    blockState.reset();
    normalSkillState.reset();
    ultimateState.reset();
    ultimateCutSceneTimeLineState.reset();
    ultimateAdsCutSceneTimeLineState.reset();
    hittedState.reset();
    deadState = std::make_unique<CharacterDeadState>(this);
    wakeUpState.reset();
    LoadStateData();
    // A plain pointer that owns nothing: it must be set again whenever nullState is rebuilt, as
    // here.
    currentState = nullState.get();
}
