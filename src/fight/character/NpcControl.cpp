/*
 * Sets up the computer's ordinary fighter and passes the AI's decisions into its states.
 * InitFighter dresses it from the saved opponent, MakeFSM gives the AI to the states it steers,
 * and the remaining methods are the AI's and the damage code's way in. The movement methods work
 * through the states, so they have an effect once MakeFSM has run.
 */
#include "fight/character/NpcControl.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/ai/AIControl.h"
#include "fight/ai/NPCAtkComboState.h"
#include "fight/ai/NPCBlockState.h"
#include "fight/ai/NPCHittedState.h"
#include "fight/ai/NPCIdleState.h"
#include "fight/ai/NPCMoveState.h"
#include "fight/ai/NPCNormalSkillState.h"
#include "fight/ai/NPCUltimateSkillState.h"
#include "fight/character/Controller.h"
#include "fight/states/CharacterDeadState.h"
#include "fight/states/CharacterJumpDownState.h"
#include "fight/states/CharacterJumpUpState.h"
#include "fight/states/CharacterWakeUpState.h"
#include "fight/states/NullState.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/NPCUltimateCutSceneTimeLineState.h"

KF_REGISTER_COMPONENT(NpcControl)

void NpcControl::Awake() {
    BaseCharacter::Awake();
    // Looked up just when the template left the reference empty.
    if (!aiControl) aiControl.Reset(GetComponent<AIControl>());
}

void NpcControl::InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdle,
                             std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power) {
    // The AI is a component of the template; a template without it is a content fault.
    if (!aiControl) throw std::runtime_error("fighter " + Name() + ": the NPC template has no AIControl");
    BaseCharacter::InitFighter(id, linkCharacterWeaponPart, nameAnimIdle, std::move(anim), std::move(power));
    inputCtr = std::make_unique<Controller>();
    GameData* record = GameData::I();
    // With no saved opponent the fighter goes on undressed, and its health and energy are still
    // set below.
    if (record && record->CurrentEnemy()) {
        // A reference, not a copy: anything changed through `build` changes the saved opponent
        // itself.
        CharacterPartsSave& build = *record->CurrentEnemy();
        DressWith(build, build.isWeaponPart, GlobalInfo::canShowEffectBoss());
    }
    UpdateValueHPAndMpInit();
}

void NpcControl::MakeFSM() {
    AIControl* ai = aiControl.Get();
    // The AI's record is chosen before the states that read it are built.
    ai->InitData(this);
    nullState = std::make_unique<NullState>(this);
    // States built with `ai` take decisions from it; those built with `this` alone, such as the
    // jumps, knock-out and wake-up, are the shared character states.
    idleState = std::make_unique<NPCIdleState>(this, ai);
    jumpUpState = std::make_unique<CharacterJumpUpState>(this);
    jumpDownState = std::make_unique<CharacterJumpDownState>(this);
    moveForwardState = std::make_unique<NPCMoveForwardState>(this, ai);
    moveBackwardState = std::make_unique<NPCMoveBackwardState>(this, ai);
    atkComboState.clear();
    // Reads animInfo directly, so it must be set before this runs. Four configured hits give steps
    // 0 to 3, with 3 marked last.
    const size_t steps = animInfo->listConfigCombat.size();
    for (size_t i = 0; i < steps; ++i)
        atkComboState.push_back(std::make_unique<NPCAtkComboState>(this, ai, static_cast<int>(i), i + 1 == steps));
    // Set after InitData and from the same count, so the AI's combo limit matches the steps just
    // built.
    ai->maxAtkCombo = static_cast<float>(steps);
    blockState = std::make_unique<NPCBlockState>(this, ai);
    normalSkillState = std::make_unique<NPCNormalSkillState>(this, ai);
    ultimateState = std::make_unique<NPCUltimateSkillState>(this, ai);
    ultimateCutSceneTimeLineState = std::make_unique<NPCUltimateCutSceneTimeLineState>(this, ai);
    // This fighter has no such cut-scene state; the slot stays null.
    ultimateAdsCutSceneTimeLineState.reset();
    hittedState = std::make_unique<NPCHittedState>(this, ai);
    deadState = std::make_unique<CharacterDeadState>(this);
    wakeUpState = std::make_unique<CharacterWakeUpState>(this);
    LoadStateData();
    // Borrowed from nullState, so it has to follow any rebuild of that state.
    currentState = nullState.get();
}

void NpcControl::SetMoveDirection(const glm::vec2& direction) {
    // The cast gives null for an empty slot or another state type, so a call before MakeFSM does
    // nothing.
    if (auto* s = dynamic_cast<NPCMoveForwardState*>(moveForwardState.get())) s->moveDirection = direction;
    if (auto* s = dynamic_cast<NPCMoveBackwardState*>(moveBackwardState.get())) s->moveDirection = direction;
}

glm::vec2 NpcControl::MoveDirection() const {
    // Asking the forward state is enough, because SetMoveDirection writes the same value to both.
    if (auto* s = dynamic_cast<NPCMoveForwardState*>(moveForwardState.get())) return s->moveDirection;
    return glm::vec2(0.0f);
}

bool* NpcControl::ForceFlag(bool ultimate) {
    AIControl* ai = aiControl.Get();
    if (ai == nullptr) return nullptr;
    // Hands out the address of the AI's own flag, so the caller's write reaches the AI at once.
    // The pointer is good for as long as the AI component lives.
    return ultimate ? &ai->canForceUltimateMove : &ai->canForceSkillMove;
}
