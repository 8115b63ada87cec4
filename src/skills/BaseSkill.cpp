#include "skills/BaseSkill.h"

#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/StandInLog.h"
#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/NpcControl.h"
#include "fight/states/BasicState.h"

KF_REGISTER_COMPONENT(BaseSkill)

namespace {
constexpr float kBulletLife = 0.5f;
constexpr float kFallbackPhase = 1.0f;

AIControl* OwnerAi(BaseCharacter* owner) {
    auto* npc = dynamic_cast<NpcControl*>(owner);
    return npc ? npc->aiControl.Get() : nullptr;
}
} // namespace

void BaseSkill::StartSkill(BaseCharacter* _owner) {
    owner.Reset(_owner);
    if (_owner == nullptr) return;
    _owner->UpdateFacingEnemy();
    const bool normal = _owner->stateID() == StateID::NormalSkillStateID;
    if ((namePoolObject.empty() || !skillReloadParam) && _owner->animInfo) {
        namePoolObject = normal ? _owner->animInfo->skillData.namePoolObject : _owner->animInfo->ultimateData.namePoolObject;
        skillReloadParam = std::make_shared<SkillReloadParam>(namePoolObject);
    }
    const bool playerSide = _owner->bodyTrans && _owner->bodyTrans->Layer() ==
                                                     engine::Layers::NameToLayer(GlobalInfo::nameTagOrLayerPlayer);
    const int own = engine::Layers::NameToLayer(playerSide ? "PLAYER-SKILL" : "NPC-SKILL");
    const int enemy = engine::Layers::NameToLayer(playerSide ? "NPC-SKILL" : "PLAYER-SKILL");
    if (own >= 0) GetGameObject()->SetLayer(own);
    targetMask = (enemy >= 0 ? (1u << static_cast<unsigned>(enemy)) : 0u) |
                 (_owner->_opponent ? _owner->_opponent->characterMask : 0u) |
                 static_cast<uint32_t>(GlobalInfo::I()->layerNoneCharacter);
    const bool ultimateTag = GetGameObject()->CompareTag(GlobalInfo::nameTagOrLayerUltimate);
    if (AIControl* ai = OwnerAi(_owner); ai && ultimateTag) ai->canUseUltimateMove = false;

    mStartState = static_cast<int>(_owner->stateID());
    mRunDeltaTime = 0.0f;
    mRunning = true;
    const bool reports = _owner->stateID() == StateID::NormalSkillStateID || _owner->stateID() == StateID::UltimateStateID;
    if (!reports) {
        // A bullet of a combo step.
        StandInLog::Note("BaseSkill.bullet", "bullets are not built yet; a bullet move fires nothing");
        mDuration = kBulletLife;
        return;
    }
    StandInLog::Note("BaseSkill", "the skill kits are not built yet; a skill plays its first clip and deals no damage");
    std::string slot = normal ? "skil_01" : "ultimate_01";
    float duration = -1.0f;
    if (!listAnimationInfo.empty()) {
        AnimationInfo& phase = listAnimationInfo.front();
        if (!phase.nameAnimBase.empty()) slot = phase.nameAnimBase;
        if (phase.durationAnim <= 0.0f && !phase.nameAnimOriginal.empty())
            phase.durationAnim = _owner->ClipLength(phase.nameAnimOriginal) + phase.plusDurationAnim;
        duration = phase.durationAnim;
    }
    mDuration = duration > 0.0f ? duration : kFallbackPhase;
    _owner->CroosFadeAnimation(slot, 0.0f, 0.0f, 0.0f);
}

void BaseSkill::Update() {
    if (!mRunning) return;
    BaseCharacter* o = owner.Get();
    // The owner was struck or parked: the skill ends (and no longer reports to a state it left).
    if (o == nullptr || o->stateID() == StateID::HittedStateID || o->stateID() == StateID::NullStateID) {
        EndSkill();
        return;
    }
    mRunDeltaTime += static_cast<float>(engine::Time::DeltaTime());
    if (mRunDeltaTime >= mDuration) EndSkill();
}

void BaseSkill::EndSkill() {
    if (!mRunning) return;
    mRunning = false;
    ReturnToPool();
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    if (AIControl* ai = OwnerAi(o); ai && GetGameObject()->CompareTag(GlobalInfo::nameTagOrLayerUltimate))
        ai->runingTimeCheckUseUltimate = 0.0f;
    const bool reports = mStartState == static_cast<int>(StateID::NormalSkillStateID) ||
                         mStartState == static_cast<int>(StateID::UltimateStateID);
    if (reports && static_cast<int>(o->stateID()) == mStartState && o->currentState)
        o->currentState->ReloadState(skillReloadParam.get());
}
