/*
 * Places a prop at the spawn event and, while that prop is active, tries one hit event per frame
 * with a swept box. mCanHitted links the steps: StartSkill sets it, and a strike clears it, which
 * stops the sweeps for the rest of the use. Effects run beside this on their own index, each
 * spawn-effect event hanging the next list entry on the owner's hand bone. EndSkill hides the
 * effects and the prop before it closes the skill and reloads the state.
 */
#include "skills/kits/Default/DefaultSkill.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitTemplateRules.h"
#include "engine/physics/Physics2D.h"
#include "fight/character/BaseCharacter.h"

KF_REGISTER_COMPONENT(DefaultSkill)

namespace {
// Reads the raw template, where a missing record, a missing or non-string reference and an empty
// string all give the same error.
void NeedProp(const KitRuleContext& c) {
    const engine::Json& p = c.component.contains("projectileData") ? c.component["projectileData"] : engine::Json();
    if (!p.is_object() || !p.contains("propObject") || !p["propObject"].is_string() || p["propObject"].get<std::string>().empty())
        c.Error(".projectileData.propObject", "this kit needs its prop");
}
} // namespace

KF_REGISTER_KIT_RULE("DefaultSkill", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("boxCollider2D");
    NeedProp(c);
})

void DefaultSkill::Awake() {
    BaseKitSkill::Awake();
    for (EffectUltimateData& effect : arrayEffectUltimate)
        if (engine::GameObject* o = effect.propObject.Get()) o->SetActive(false);
}

void DefaultSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    mCanHitted = true;
    StartPhase(0, EndSkillAction());
}

void DefaultSkill::EventCheckSpawnBullet() { PlaceProp(mCurrentBullet.Get(), projectileData.offset); }

void DefaultSkill::EventCheckSpawnEffect() {
    if (mIndexEffect >= static_cast<int>(arrayEffectUltimate.size())) return;
    EffectUltimateData& effect = arrayEffectUltimate[static_cast<size_t>(mIndexEffect)];
    // Moves on before the checks below, so an entry without a prop or a hand bone is used up and
    // the next event takes the following one.
    ++mIndexEffect;
    engine::GameObject* prop = effect.propObject.Get();
    engine::GameObject* hand = FindOwnerBone(nameParentHand);
    _parentHand.Reset(hand);
    if (prop == nullptr) return;
    if (hand == nullptr) {
        engine::Log::Error("skill ", Name(), ": the owner has no bone starting with '", nameParentHand, "'");
        return;
    }
    // The offset is a local position, so the prop must hang on the hand before it is set.
    prop->SetParent(hand, false);
    OrientToFacing(*prop);
    prop->GetTransform().SetLocalPosition(effect.offset);
    prop->SetActive(true);
}

void DefaultSkill::EventCheckPlaySound() { SoundStep(); }

void DefaultSkill::FrameWork() {
    engine::GameObject* prop = mCurrentBullet.Get();
    if (prop == nullptr || !prop->ActiveInHierarchy() || !mCanHitted || mIndexHitted >= PhaseHitEventCount()) return;
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    engine::BoxCollider2D* box = boxCollider2D.Get();
    if (event == nullptr || box == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    const float width = box->size.x;
    // A box 2.0 wide becomes a 0.1 box swept 1.9 from the centre along the direction; one 0.05
    // wide keeps its width and is swept kMinSweep, 0.01, as nothing is left over.
    const float w = std::min(width, kSweepWidth);
    const glm::vec2 at = box->Bounds().Center();
    const auto hits = engine::Physics2D::BoxCastAll(at, glm::vec2(w, box->size.y), 0.0f, mV2DirectionMove,
                                                    std::max(kMinSweep, width - w), targetMask);
    CheckHit(hits);
    // Moves on after a miss too: with three hit events the skill has three frames in which to
    // strike.
    ++mIndexHitted;
}

void DefaultSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
    mCanHitted = false;
}

void DefaultSkill::EndSkill() {
    if (!IsRunning()) return;
    for (EffectUltimateData& effect : arrayEffectUltimate) HideProp(effect.propObject.Get(), true);
    HideProp(mCurrentBullet.Get(), true);
    // Calls BaseSkill directly, past BaseKitSkill, so the props have to be hidden by the lines
    // above.
    BaseSkill::EndSkill();
    ReloadIfStillInOwnState();
}
