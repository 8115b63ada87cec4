/*
 * Extends the dash-and-strike base with a third phase and a lunge that runs in the physics step.
 * The move event fixes a target point and sets mCanMovingToHitted; Lunge then moves the hero and
 * casts until OnHittedOpponent clears the flag. That same hit sets mCanDespawnObj, which lets the
 * frame update count down to removing prop 1. Phase resets and the kit's end clear both flags, so
 * neither process outlives its phase.
 */
#include "skills/kits/Tarrax/TarraxUltimate.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"
#include "skills/kits/common/KitStops.h"

KF_REGISTER_COMPONENT(TarraxUltimate)

KF_REGISTER_KIT_RULE("TarraxUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(3);
    if (c.Phases().size() > 3) c.Error(".listAnimationInfo", "this kit has 3 phases (the dash, the grab, the finish)");
    c.NeedRef("boxCollider2D");
    KitRuleChecks::NeedListSize(c, "arrayProjectileData", 2);
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
    KitRuleChecks::NeedPositive(c, "/charMoveToHitSpeed");
})

void TarraxUltimate::Awake() {
    BaseKitSkill::Awake();
    for (const ProjectileData& data : arrayProjectileData)
        if (engine::GameObject* prop = data.propObject.Get()) prop->SetActive(false);
}

// Callers must handle null, which means either a short list or a prop object that is gone.
engine::GameObject* TarraxUltimate::Prop(size_t index) const {
    return index < arrayProjectileData.size() ? arrayProjectileData[index].propObject.Get() : nullptr;
}

std::function<void()> TarraxUltimate::StrikePhaseEnd() {
    return [this] { StartPhase(2, EndSkillAction()); };
}

void TarraxUltimate::ResetAllSetting() {
    BaseKitSkill::ResetAllSetting();
    mCanMovingToHitted = false;
    mCanDespawnObj = false;
    runDeltalTimeDespawn = 0.0f;
}

void TarraxUltimate::FixedUpdate() {
    DashStrikeKit::FixedUpdate();
    // The base step runs first and may end the skill, so the running state is checked after it.
    if (mCanMovingToHitted && IsRunning()) Lunge();
}

void TarraxUltimate::Lunge() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    engine::Transform& t = o->Trans();
    const glm::vec3 p = t.Position();
    const glm::vec3 toTarget = mTargetOnOpponent - p;
    const float distance = glm::length(toTarget);
    const float step = charMoveToHitSpeed * static_cast<float>(engine::Time::FixedDeltaTime());
    // Snaps to the target when one step would reach or pass it, which avoids overshoot and a
    // division by zero. With a step of 0.2, a distance of 1 moves the hero 0.2 and a distance of
    // 0.15 lands on the point.
    t.SetPosition(distance <= step || distance <= 0.0f ? mTargetOnOpponent : p + toTarget / distance * step);
    // At the view edge the cast is made even though the target has not been reached, since the
    // point may lie outside the view.
    if (KitStops::PastViewEdge(*o)) {
        EventCheckHitData();
        return;
    }
    const bool onTarget = glm::length(mTargetOnOpponent - t.Position()) <= 1e-4f;
    if (onTarget || o->isHitOpponent()) EventCheckHitData();
}

void TarraxUltimate::EventCheckHitData() { HitCast({CastShape::Box, true, true, true, false}); }

void TarraxUltimate::EventCheckSpawnEffect() {
    if (!arrayProjectileData.empty()) PlaceProp(Prop(0), arrayProjectileData[0].offset);
}

void TarraxUltimate::EventCheckSpawnBullet() {
    engine::GameObject* prop = Prop(1);
    if (prop == nullptr) return;
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    // A hero who was hit or parked, or who has no opponent, must not show the grab, so the prop is
    // hidden instead.
    if (OwnerHitOrParked() || op == nullptr) {
        prop->SetActive(false);
        return;
    }
    // Must come before the offset is applied, because Right().x carries the facing. With the
    // opponent at x 4, offset.x 1.5 and Right().x -1, the prop goes to x 2.5.
    OrientToFacing(*prop);
    engine::Transform& t = prop->GetTransform();
    const glm::vec3 offset = arrayProjectileData[1].offset;
    const glm::vec3 q = op->Trans().Position();
    t.SetPosition(glm::vec3(q.x + offset.x * t.Right().x, q.y + offset.y, 0.0f));
    // Parented only after its world position is set, so the prop starts at the offset point and
    // then follows the opponent.
    prop->SetParent(op->GetGameObject(), true);
    prop->SetActive(true);
    mGrabOnOpponent = true;
}

void TarraxUltimate::EventCheckMoveBullet() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    mCanMovingToHitted = true;
    const glm::vec3 p = o->Trans().Position();
    // The target keeps the hero's height and does not track the opponent: from x 2 with targetPosX
    // 3 and facing sign -1 it is x -1.
    mTargetOnOpponent = glm::vec3(p.x + targetPosX * static_cast<float>(FacingSign()), p.y, p.z);
}

void TarraxUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
    // Hits outside the lunge only strike; they neither start the removal timer nor stop a
    // movement.
    if (!mCanMovingToHitted) return;
    mCanDespawnObj = true;
    mCanMovingToHitted = false;
}

void TarraxUltimate::FrameWorkAfterTimeline() {
    if (!mCanDespawnObj) return;
    runDeltalTimeDespawn += static_cast<float>(engine::Time::DeltaTime());
    // Reaching the duration exactly is enough: at 0.5 with frames of 0.25, the second frame
    // removes the prop.
    if (runDeltalTimeDespawn < durationDespawnEffect) return;
    RemoveGrabProp();
    mCanDespawnObj = false;
}

void TarraxUltimate::RemoveGrabProp() {
    if (arrayProjectileData.size() < 2) return;
    engine::GameObject* prop = Prop(1);
    // Read before the flag is cleared, so a lost prop is logged once per grab and repeated calls
    // stay silent.
    const bool wasOnOpponent = mGrabOnOpponent;
    mGrabOnOpponent = false;
    if (prop == nullptr) {
        if (wasOnOpponent) engine::Log::Warning("skill ", Name(), ": prop 1 went with its opponent; nothing to put back");
        return;
    }
    HideProp(prop, true);
}

void TarraxUltimate::OnDashKitEnd() {
    mCanMovingToHitted = false;
    mCanDespawnObj = false;
    HideProp(Prop(0), true);
    RemoveGrabProp();
}
