/*
 * Casts shapes from the fighter's collider to learn what it touches, and moves or pushes the
 * fighter by those answers. The probes leave their results in flags that later calls read: OnMove
 * and OnJump need isGround, SetForce needs isHitOpponent and SetForceHitted needs isHitWall, so
 * the probes have to run first. A push is one impulse plus a timer; Update counts the timer down,
 * brakes the fighter at its end and undoes the layer change of a wall throw. Update also scales
 * the shadow by height.
 */
#include "fight/character/FighterPhysicController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "fight/BattleManager.h"
#include "fight/character/BaseCharacter.h"

KF_REGISTER_COMPONENT(FighterPhysicController)

namespace {
const std::string& OpponentTag(const BaseCharacter& fighter) {
    return fighter.isNpc ? GlobalInfo::nameTagOrLayerPlayer : GlobalInfo::nameTagOrLayerNPC;
}

// The mask also takes in the layers added in Awake, so a hit on it is not yet proof of the
// opponent; the tag settles it.
bool CarriesTag(const engine::RaycastHit2D& hit, const std::string& tag) {
    engine::GameObject* o = hit.Object();
    return o != nullptr && o->CompareTag(tag);
}
} // namespace

void FighterPhysicController::Awake() {
    // Joined with OR, so the layers set in the template stay in the mask.
    opponentLayerMask |= static_cast<uint32_t>(GlobalInfo::I()->layerNoneCharacter);
    if (!rigidBody) rigidBody.Reset(GetComponent<engine::Rigidbody2D>());
    if (!parent) parent.Reset(GetComponent<BaseCharacter>());
}

bool FighterPhysicController::SkipsProbes() const {
    const BaseCharacter* p = parent.Get();
    return p != nullptr && p->isBigBoss;
}

void FighterPhysicController::SetWeightCharacter(float weight) {
    weightCharacter = weight;
    if (engine::Rigidbody2D* body = rigidBody.Get()) body->SetMass(weight);
}

bool FighterPhysicController::CheckGround(const engine::CapsuleCollider2D& body) {
    if (SkipsProbes()) return isGround = true;
    const engine::Bounds2D b = body.Bounds();
    // The collider's bounding box is swept down by mExtraHeight (0.05 by default), so a fighter
    // hovering within that gap still counts as standing.
    const auto hit = engine::Physics2D::BoxCast(b.Center(), b.Size(), 0.0f, glm::vec2(0.0f, -1.0f), mExtraHeight,
                                                static_cast<uint32_t>(GlobalInfo::I()->layerGround), rigidBody.Get());
    return isGround = static_cast<bool>(hit);
}

bool FighterPhysicController::CheckHitWall(const engine::CapsuleCollider2D& body) {
    if (SkipsProbes()) return isHitWall = false;
    const engine::Bounds2D b = body.Bounds();
    // The centre stays put, so the extra 0.1 reaches 0.05 past each side. That widening finds a
    // wall beside the fighter, as the cast itself goes down; the flag doesn't tell which side was
    // hit.
    const glm::vec2 size(b.Size().x + WallExtraWidth, b.Size().y);
    const auto hit = engine::Physics2D::CapsuleCast(b.Center(), size, body.direction, 0.0f, glm::vec2(0.0f, -1.0f),
                                                    mExtraHeight, static_cast<uint32_t>(GlobalInfo::I()->layerWall),
                                                    rigidBody.Get());
    return isHitWall = static_cast<bool>(hit);
}

bool FighterPhysicController::CheckHitColOpponent(const engine::CapsuleCollider2D& body) {
    const BaseCharacter* p = parent.Get();
    if (SkipsProbes() || p == nullptr) return isHitOpponent = false;
    const engine::Bounds2D b = body.Bounds();
    // Same method as the wall probe, but 0.1625 past each side.
    const glm::vec2 size(b.Size().x + ContactExtraWidth, b.Size().y);
    const auto hit = engine::Physics2D::CapsuleCast(b.Center(), size, body.direction, 0.0f, glm::vec2(0.0f, -1.0f),
                                                    mExtraHeight, opponentLayerMask, rigidBody.Get());
    return isHitOpponent = hit && CarriesTag(hit, OpponentTag(*p));
}

bool FighterPhysicController::CheckHitColAtkOpponent(const engine::CapsuleCollider2D& body) {
    const BaseCharacter* p = parent.Get();
    if (SkipsProbes() || p == nullptr) return isHitAtkOpponent = false;
    const engine::Bounds2D b = body.Bounds();
    // A ray from the body's centre along the attack direction, so it measures reach, not contact.
    const auto hit = engine::Physics2D::Raycast(b.Center(), p->GetAtkDirection(false), ReachLength, opponentLayerMask,
                                                rigidBody.Get());
    isHitAtkOpponent = hit && CarriesTag(hit, OpponentTag(*p));
    // Written on a hit alone: after a miss the point is still that of the last hit, so check
    // isHitAtkOpponent before using it.
    if (isHitAtkOpponent) pointHitColOpponent = glm::vec3(hit.point.x, hit.point.y, 0.0f);
    return isHitAtkOpponent;
}

void FighterPhysicController::OnMove(const glm::vec3& direction, float speed) {
    if (!isGround) return;
    // Moves the transform and leaves the body's velocity as it is, so StopHorizontal has no effect
    // on walking.
    GetTransform().Translate(direction * speed * static_cast<float>(engine::Time::FixedDeltaTime()));
}

void FighterPhysicController::OnJump(const glm::vec2& velocity) {
    if (!isGround) return;
    if (engine::Rigidbody2D* body = rigidBody.Get()) body->SetVelocity(velocity);
}

void FighterPhysicController::StopHorizontal() {
    if (engine::Rigidbody2D* body = rigidBody.Get()) body->SetVelocity(glm::vec2(0.0f, body->Velocity().y));
}

void FighterPhysicController::ApplyImpulse(const glm::vec2& impulse) {
    if (engine::Rigidbody2D* body = rigidBody.Get()) body->AddForce(impulse, engine::ForceMode2D::Impulse);
}

void FighterPhysicController::StartPushTimer(float duration) {
    // The impulse has already been given by now. Without a duration no new timer starts, and one
    // already running keeps its own end.
    if (duration <= 0.0f) return;
    mDurationForce = duration;
    mRunDeltaTime = 0.0f;
    mCanApplyForceOpponent = true;
}

void FighterPhysicController::SetForce(const glm::vec2& direction, const ForceInfo& forceInfo, bool isSkipHitOpponent) {
    canForceOnWall = false;
    if (isHitOpponent && !isSkipHitOpponent) return;
    // Drops the old horizontal speed first, so that pushes in quick succession don't add up.
    StopHorizontal();
    // The table's x is turned to the side of `direction`: a force of (3, 1) becomes (-3, 1)
    // towards the left, and an x of 0 counts as right.
    ApplyImpulse(glm::vec2(direction.x < 0.0f ? -forceInfo.force.x : forceInfo.force.x, forceInfo.force.y));
    StartPushTimer(forceInfo.durationForce);
}

void FighterPhysicController::SetForceHitted(const glm::vec2& direction, const HitEvent& hitEvent, bool isBlock) {
    const ForceInfo* wall = GlobalInfo::GetForceOnWeight(hitEvent.listForceOnWall, weightCharacter);
    const ForceInfo* normal = GlobalInfo::GetForceOnWeight(hitEvent.listHittedForceInfo, weightCharacter);
    // Compares the squared length with a tiny limit, so a wall entry of zero force counts as no
    // wall force and the normal push is used.
    const bool bounceWall = wall != nullptr && glm::dot(wall->force, wall->force) >= 1e-10f && isHitWall;
    const ForceInfo* force = normal;
    if (bounceWall) {
        // A blocker at the wall isn't thrown off it and keeps the normal force.
        canForceOnWall = !isBlock;
        if (!isBlock) force = wall;
    } else {
        canForceOnWall = false;
    }
    // No force for this weight: no push and no timer.
    if (force == nullptr) return;
    // A block halves the horizontal force and removes the lift: (4, 2) becomes (2, 0), then (-2,
    // 0) if the attacker stands to the right.
    glm::vec2 impulse = isBlock ? glm::vec2(force->force.x * 0.5f, 0.0f) : force->force;
    StopHorizontal();
    if (direction.x > 0.0f) impulse.x = -impulse.x; // away from the attacker
    if (canForceOnWall) {
        // Thrown back off the wall, through the opponent.
        StopHorizontal();
        const int through = engine::Layers::NameToLayer(GlobalInfo::nameTagOrLayerNoneOpponent);
        BaseCharacter* p = parent.Get();
        if (through >= 0 && p && p->bodyTrans) p->bodyTrans->SetLayer(through);
        // Reverses the sign chosen above. With the attacker to the right, a wall force of (4, 2)
        // went to -4 and is now 4 again, so the victim flies towards the attacker and away from
        // the wall.
        impulse.x = -impulse.x;
    }
    ApplyImpulse(impulse);
    StartPushTimer(force->durationForce);
}

void FighterPhysicController::Update() {
    BaseCharacter* p = parent.Get();
    if (p == nullptr || p->isBigBoss) return;
    // Also cuts short the horizontal part of a push if the fighter is idle while its timer still
    // runs.
    if (p->stateID() == StateID::IdleStateID) StopHorizontal();
    if (mCanApplyForceOpponent) {
        mRunDeltaTime += static_cast<float>(engine::Time::DeltaTime());
        if (mRunDeltaTime >= mDurationForce) {
            StopHorizontal();
            // Puts the body back on its own layer once the wall throw ends; otherwise it would
            // stay on the pass-through layer.
            if (canForceOnWall && p->bodyTrans) {
                const int own = engine::Layers::NameToLayer(p->isNpc ? GlobalInfo::nameTagOrLayerNPC
                                                                     : GlobalInfo::nameTagOrLayerPlayer);
                if (own >= 0) p->bodyTrans->SetLayer(own);
                canForceOnWall = false;
            }
            mCanApplyForceOpponent = false;
        }
    }
    engine::GameObject* shadow = shadowObject.Get();
    // Comes after the timers, so a fighter without a shadow still has its pushes ended.
    if (shadow == nullptr || maxHighShadow <= 0.0f) return;
    BattleManager* battle = BattleManager::I();
    const float floor = battle ? battle->MapBound.Min().y : 0.0f;
    const float height = std::max(0.0f, GetTransform().Position().y - floor);
    const float h = std::min(maxHighShadow, height);
    // The shadow shrinks evenly with height: with a limit of 2 and a scale of 1, a height of 0.5
    // gives 0.75, and 2 or more gives 0.
    const float s = shadowMaxScale * (1.0f - h / maxHighShadow);
    engine::Transform& t = shadow->GetTransform();
    t.SetLocalScale(glm::vec3(s, 1.0f, s));
    glm::vec3 pos = t.Position();
    pos.y = floor;
    t.SetPosition(pos);
}
