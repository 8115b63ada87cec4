/*
 * Drives one use of a skill through shared state: the current hit event, the indices into the
 * phase's arrays, the due time and the move flag. Update walks the end check, the event timeline
 * and the phase clock, while FixedUpdate lets the kit move its owner as long as the move flag is
 * set. Starting a phase resets the indices; a timeline event or a clock then stores a hit event,
 * casts a shape and hands the result to CheckHit, and the strike reads the stored event. An event
 * must therefore be stored before its cast.
 */
#include "skills/kits/common/BaseKitSkill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/character/BaseCharacter.h"
#include "fight/states/BasicState.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "framework/helpers/TranformExtensions.h"
#include "framework/pool/PoolManager.h"
#include "skills/BaseEffect.h"
#include "skills/kits/common/KitTurn.h"

void BaseKitSkill::Awake() {
    if (!mCurrentBullet) mCurrentBullet = projectileData.propObject;
    if (engine::GameObject* prop = mCurrentBullet.Get()) prop->SetActive(false);
}

void BaseKitSkill::StartSkill(BaseCharacter* _owner) {
    // Without an owner this becomes NullStateID, which matches neither branch of
    // SendReloadToOwnState, so no state is told to reload.
    mKitStateID = _owner ? _owner->stateID() : StateID::NullStateID;
    BaseSkill::StartSkill(_owner);
}

// ---- the standard frame -----------------------------------------------------------------------------------------

void BaseKitSkill::Update() { RunFrame(); }

void BaseKitSkill::RunFrame() {
    // An abort holds for one frame only; the next one starts clean.
    mAbortFrame = false;
    OnFrameBegin();
    if (mAbortFrame) return;
    if (OwnerStopped()) {
        EndSkill();
        // Runs after EndSkill, so an override finds the skill already ended. It may abort to keep
        // the rest of the frame from running.
        OnOwnerStopped();
        if (mAbortFrame) return;
    }
    FrameWork();
    if (mAbortFrame) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    if (_canCheckEventAction) {
        // The timeline sees its clock before this frame's time is added, so the first check of a
        // phase can be made at the starting value. The phase clock below works the other way
        // round: it grows first and is tested after.
        CheckEventActionSkill(_currentAnimInfo ? &_currentAnimInfo->arrayEventAction : nullptr, _indexAction,
                              _runDeltaTimeAction, _canCheckEventAction, nullptr);
        _runDeltaTimeAction += dt;
    }
    if (mAbortFrame) return;
    FrameWorkBeforePhaseClock();
    if (mAbortFrame) return;
    if (_canPlayAnim) {
        _runDeltaTime += dt;
        RunningAnim();
    }
    if (mAbortFrame) return;
    FrameWorkAfterTimeline();
}

void BaseKitSkill::FixedUpdate() {
    if (mCanMoving) OnMoving();
}

bool BaseKitSkill::OwnerStopped() const {
    BaseCharacter* o = owner.Get();
    // A vanished owner counts as stopped, which lets the end check close a skill that nobody is
    // using any more.
    if (o == nullptr) return true;
    const StateID id = o->stateID();
    return id == StateID::HittedStateID || id == StateID::NullStateID;
}

bool BaseKitSkill::OpponentKnockedOut() const {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    return op != nullptr && op->isDead();
}

void BaseKitSkill::ResetAllSetting() {
    mIndexHitted = 0;
    mIndexSound = 0;
    mIndexEffect = 0;
}

void BaseKitSkill::StartPhase(int index, std::function<void()> endAction) {
    // The reset is called through the object, so a kit's override runs and can clear its own phase
    // state too. It makes the indices count from zero within each phase, not over the whole skill.
    StartPlayAnim(index, [this] { ResetAllSetting(); }, std::move(endAction));
}

std::function<void()> BaseKitSkill::EndSkillAction() {
    return [this] { EndSkill(); };
}

void BaseKitSkill::TakeDirection() {
    // Without an owner the last direction stays in place.
    if (BaseCharacter* o = owner.Get()) mV2DirectionMove = o->GetAtkDirection(false);
}

float BaseKitSkill::GameTime() { return static_cast<float>(engine::Time::GetTime()); }

// ---- facing -----------------------------------------------------------------------------------------------------

int BaseKitSkill::FacingSign() const {
    BaseCharacter* o = owner.Get();
    return o == nullptr || o->isFacingRight ? 1 : -1;
}

glm::vec3 BaseKitSkill::FacingDirection() const {
    BaseCharacter* o = owner.Get();
    const glm::vec3 right = o ? o->Trans().Right() : glm::vec3(1.0f, 0.0f, 0.0f);
    // With no owner both parts fall back to the right, so the result is still a usable direction.
    return FacingSign() > 0 ? right : -right;
}

void BaseKitSkill::OrientToFacing(engine::GameObject& object) const {
    KitTurn::SetRight(object.GetTransform(), FacingDirection());
}

// ---- approach dash ----------------------------------------------------------------------------------------------

bool BaseKitSkill::WallSameFacing() const {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    // Fighters who face each other have opposite flags, so a wall touched in that position does
    // not end the dash.
    return o && op && o->isHitWall() && o->isFacingRight == op->isFacingRight;
}

bool BaseKitSkill::PastViewEdge() const {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return false;
    // The camera is asked for only when it or the battle manager exists. Without one there is no
    // view edge, and the dash is limited by walls alone.
    BattleCamera* camera = BattleCamera::IsInstanceValid() || BattleManager::I() ? BattleCamera::I() : nullptr;
    if (camera == nullptr) return false;
    const float x = o->Trans().Position().x;
    // With the right edge at 8.0 and the 0.5 margin, a fighter facing right counts as past it from
    // x = 7.5.
    return o->isFacingRight ? x >= camera->GetRight() - kViewEdgeMargin : x <= camera->GetLeft() + kViewEdgeMargin;
}

// Tests arrival first, then the reasons to give up, and moves the owner only when neither applies,
// so a dash that reaches both in one step counts as arrived. Clearing mCanMoving in either outcome
// stops FixedUpdate from calling OnMoving again.
BaseKitSkill::DashResult BaseKitSkill::ApproachDash(DashKind kind) {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    // With one of the fighters gone the dash neither moves nor finishes; ending the skill is left
    // to the frame's end check.
    if (o == nullptr || op == nullptr) return DashResult::Moving;
    const float x = o->Trans().Position().x;
    const float target = op->Trans().Position().x;
    bool arrived = o->isHitOpponent();
    // Contact counts in every kind; the distance test adds an earlier arrival. With the opponent
    // at x = 5 and a distance of 1.5, a dash to the right arrives from 3.5 and one to the left
    // from 6.5. Being past the opponent also satisfies the test.
    if (kind != DashKind::Contact && !arrived)
        arrived = o->isFacingRight ? x >= target - plusDistanceToStarSkill : x <= target + plusDistanceToStarSkill;
    if (arrived) {
        if (kind == DashKind::Contact && op->physicHandler && op->physicHandler->rigidBody) {
            engine::Rigidbody2D* body = op->physicHandler->rigidBody.Get();
            // Only the horizontal speed goes; the vertical part is kept so that a jump or fall
            // carries on.
            body->SetVelocity(glm::vec2(0.0f, body->Velocity().y));
        }
        mCanMoving = false;
        return DashResult::Arrived;
    }
    // Every dash also stops at a wall while both face the same way: the view may pass the side colliders,
    // so a view test alone would hold a fighter against the wall.
    if (WallSameFacing() || (kind != DashKind::WallStop && PastViewEdge())) {
        mCanMoving = false;
        EndSkill();
        return DashResult::Ended;
    }
    if (o->physicHandler) o->physicHandler->OnMove(glm::vec3(mV2DirectionMove, 0.0f), charMoveSpeed);
    return DashResult::Moving;
}

// ---- hit cast and hit clock -------------------------------------------------------------------------------------

engine::GameObject* BaseKitSkill::ShapeObject(CastShape shape) const {
    if (shape == CastShape::Box) return boxCollider2D ? boxCollider2D->GetGameObject() : nullptr;
    return circleCollider2D ? circleCollider2D->GetGameObject() : nullptr;
}

// Prepares the shape in a fixed order (turn, place, resize) and then tests it where it stands. The
// hits go to CheckHit, which may lead back into the kit's hit callback before this returns.
void BaseKitSkill::CastCurrent(const CastOptions& options) {
    BaseCharacter* o = owner.Get();
    engine::GameObject* shape = ShapeObject(options.shape);
    if (shape == nullptr) {
        engine::Log::Error("skill ", Name(), ": no ", options.shape == CastShape::Box ? "box" : "circle",
                           " collider to cast");
        return;
    }
    // The end check lets the frame go on after EndSkill, so a cast can still be asked for on an
    // inactive object.
    if (!GetGameObject()->ActiveInHierarchy()) return; // a pooled skill casts nothing
    engine::Transform& t = shape->GetTransform();
    // Turning comes before placing because the x offset below is scaled by the shape's own right
    // vector.
    if (options.orient) OrientToFacing(*shape);
    if (options.place && o) {
        const glm::vec3 local = mCurrentHitEvent.hitCollider.localPos;
        const glm::vec3 p = o->Trans().Position();
        // With the owner at x = 10 and a local x of 2, the shape stands at 12 when its right x is
        // 1 and at 8 when it is -1.
        t.SetPosition(glm::vec3(p.x + local.x * t.Right().x, p.y + local.y, 0.0f));
    }
    std::vector<engine::RaycastHit2D> hits;
    if (options.shape == CastShape::Box) {
        if (options.shapedBox) t.SetLocalEulerAngles(mCurrentHitEvent.hitCollider.localRot);
        // The size is written before the bounds are read and stays on the collider, so a later
        // cast with neither flag uses the last size set.
        if (options.shapedBox || options.eventSize) boxCollider2D->size = mCurrentHitEvent.hitCollider.size;
        const engine::Bounds2D bounds = boxCollider2D->Bounds();
        // A sweep of length zero makes this an overlap test at the box's centre; the direction
        // moves nothing.
        hits = engine::Physics2D::BoxCastAll(bounds.Center(), boxCollider2D->size, 0.0f, mV2DirectionMove, 0.0f,
                                             targetMask);
    } else {
        const engine::Bounds2D bounds = circleCollider2D->Bounds();
        hits = engine::Physics2D::CircleCastAll(bounds.Center(), circleCollider2D->radius, mV2DirectionMove, 0.0f,
                                                targetMask);
    }
    CheckHit(hits);
}

bool BaseKitSkill::HitCast(const CastOptions& options) {
    if (mIndexHitted >= PhaseHitEventCount()) return false;
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) return false;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    // The index moves on before the cast, so a hit callback that reads it sees the next event; the
    // one being cast is in mCurrentHitEvent. HitClockStep does this in the opposite order.
    ++mIndexHitted;
    CastCurrent(options);
    return true;
}

// Takes the event at the index without using it up: its wait delays the first cast, and
// HitClockStep then casts that same event.
bool BaseKitSkill::ArmHitClock() {
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) {
        mCanHitted = false;
        return false;
    }
    mCanHitted = true;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
    return true;
}

BaseKitSkill::ClockResult BaseKitSkill::HitClockStep(const CastOptions& options, bool condition) {
    // A false condition leaves the clock armed and its due time running, so an overdue cast
    // happens in the first frame the condition holds.
    if (!mCanHitted || !condition || GameTime() < mDurationCheckHitted) return ClockResult::Idle;
    // Reached one wait after the last cast, not together with it. With a single event of 0.2 s
    // armed at 1.0, the cast comes at 1.2 and Stopped at 1.4.
    if (mIndexHitted >= PhaseHitEventCount()) {
        mCanHitted = false;
        return ClockResult::Stopped;
    }
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) return ClockResult::Idle;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    // The next wait counts from now, not from the missed due time: a 0.10 s wait noticed at 0.13
    // leads to 0.23. A long frame thus delays later casts instead of bunching them.
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
    CastCurrent(options);
    // Moved on only after the cast, so callbacks inside it still see the index of the event being
    // cast.
    ++mIndexHitted;
    return ClockResult::Cast;
}

// ---- carry ------------------------------------------------------------------------------------------------------

bool BaseKitSkill::ArmCarry() {
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) return false;
    // Sets the due time only; the carry steps also wait for mCanMoving and a shown prop, which the
    // kit has to provide.
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
    return true;
}

void BaseKitSkill::CarryCastStep() {
    engine::GameObject* prop = mCurrentBullet.Get();
    if (prop == nullptr || !prop->ActiveSelf() || !mCanMoving || GameTime() < mDurationCheckHitted) return;
    const HitEvent* event = mIndexHitted < PhaseHitEventCount() ? PhaseHitEvent(mIndexHitted) : nullptr;
    if (event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    // Neither the index nor the due time changes here. A cast that misses is repeated in the next
    // frame, and only CarryStrike moves on to the next event and its pause. The circle is cast
    // unturned and unplaced because it travels with its parent.
    CastCurrent({CastShape::Circle, false, false, false, false});
}

void BaseKitSkill::CarryStrike(BaseCharacter* opponent, const glm::vec3& point) {
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) return;
    // A copy, because the finisher below can start another phase before the pause is read at the
    // end.
    const HitEvent struck = *event;
    mCurrentHitEvent = struck;
    KitStrike(opponent, point);
    ++mIndexHitted;
    // After the strike the index equals the number of events used: with three events, the third
    // strike raises it to 3 and starts the finisher.
    if (mIndexHitted >= PhaseHitEventCount()) {
        CloseBackdropEarly();
        OnCarryFinish();
    }
    mDurationCheckHitted = GameTime() + struck.durationCheckHitted;
}

// The physics half of the carry: CarryCastStep does the hitting, this does the moving. Both
// require the same shown prop and move flag, so hiding the prop halts them together.
void BaseKitSkill::CarryPhysicsStep() {
    engine::GameObject* prop = mCurrentBullet.Get();
    BaseCharacter* o = owner.Get();
    if (o == nullptr || prop == nullptr || !prop->ActiveSelf() || !mCanMoving) return;
    if (o->isHitOpponent()) return;
    if (WallSameFacing()) {
        OnCarryFinish();
        return;
    }
    if (o->physicHandler) o->physicHandler->OnMove(glm::vec3(mV2DirectionMove, 0.0f), charMoveSpeed);
}

void BaseKitSkill::OnCarryFinish() {
    // Hiding the prop is also what stops the carry steps, since this leaves mCanMoving as it is.
    HideProp(mCurrentBullet.Get(), true);
    StartPhase(2, EndSkillAction());
}

// ---- strike -----------------------------------------------------------------------------------------------------

void BaseKitSkill::KitStrike(BaseCharacter* opponent, const glm::vec3& point, StrikeVariant variant) {
    // The variants map to two flags: Standard sets neither, NoReset sets the second, and NoClip
    // sets both.
    StandardStrike(opponent, point, mCurrentHitEvent, mV2DirectionMove, variant == StrikeVariant::NoClip,
                   variant != StrikeVariant::Standard);
}

bool BaseKitSkill::KitStrikeWithFirstHitEvent(BaseCharacter* opponent, const glm::vec3& point) {
    // Reads event 0 whatever mIndexHitted says and leaves the index alone, so a prop's strike does
    // not use up events counted elsewhere.
    const HitEvent* event = PhaseHitEvent(0);
    if (event == nullptr) return false;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    KitStrike(opponent, point);
    return true;
}

// ---- props ------------------------------------------------------------------------------------------------------

void BaseKitSkill::PlaceProp(engine::GameObject* prop, const glm::vec3& offset, bool addZ) const {
    BaseCharacter* o = owner.Get();
    if (prop == nullptr || o == nullptr) return;
    // The turn must come first: the x offset is multiplied by the prop's right x, which puts the
    // prop on the side the owner faces.
    OrientToFacing(*prop);
    engine::Transform& t = prop->GetTransform();
    const glm::vec3 p = o->Trans().Position();
    t.SetPosition(glm::vec3(p.x + offset.x * t.Right().x, p.y + offset.y, addZ ? offset.z : 0.0f));
    prop->SetActive(true);
}

engine::GameObject* BaseKitSkill::FindOwnerBone(const std::string& prefix) const {
    BaseCharacter* o = owner.Get();
    return o ? TranformExtensions::FindDeepChildWithStartName(o->GetGameObject(), prefix) : nullptr;
}

bool BaseKitSkill::PlaceOnBone(engine::GameObject* prop, const std::string& prefix, const glm::vec3& localPos,
                               const glm::vec3& localEuler) const {
    engine::GameObject* bone = FindOwnerBone(prefix);
    // A missing prop is passed over silently, while a missing bone is logged, since it points to a
    // name that does not fit the owner's model.
    if (prop == nullptr) return false;
    if (bone == nullptr) {
        engine::Log::Error("skill ", Name(), ": the owner has no bone starting with '", prefix, "'");
        return false;
    }
    // The parent is set first because the position and angles that follow are relative to it.
    prop->SetParent(bone, false);
    prop->GetTransform().SetLocalPosition(localPos);
    prop->GetTransform().SetLocalEulerAngles(localEuler);
    prop->SetActive(true);
    return true;
}

void BaseKitSkill::HideProp(engine::GameObject* prop, bool reparent) {
    if (prop == nullptr) return;
    // Brings back a prop that PlaceOnBone hung on the owner; otherwise it would stay in the
    // owner's hierarchy after the skill ends.
    if (reparent && prop->Parent() != GetGameObject()) prop->SetParent(GetGameObject(), true);
    prop->SetActive(false);
}

// ---- pooled effects ---------------------------------------------------------------------------------------------

BaseEffect* BaseKitSkill::SpawnEffect(const glm::vec3& pos, const EffectData& effectData, EffectPlacement placement) {
    BaseCharacter* o = owner.Get();
    KFramework::PoolManager* pools = KFramework::PoolManager::I();
    if (o == nullptr || pools == nullptr) return nullptr;
    KFramework::PooledObject* spawned = nullptr;
    // A failed pool lookup costs the effect but not the skill: the error is logged and the caller
    // gets null.
    try {
        spawned = pools->SpawnObject(o->CharacterId, effectData.intPoolData.namePoolObject);
    } catch (const std::exception& e) {
        engine::Log::Error("skill ", Name(), ": no effect from pool '", effectData.intPoolData.namePoolObject,
                           "': ", e.what());
        return nullptr;
    }
    auto* effect = dynamic_cast<BaseEffect*>(spawned);
    if (effect == nullptr) {
        // The pool handed out an object of another type, so it is given back; otherwise it would
        // stay checked out with nobody to return it.
        if (spawned) spawned->ReturnToPool();
        return nullptr;
    }
    engine::GameObject& object = *effect->GetGameObject();
    engine::Transform& t = object.GetTransform();
    const float sign = static_cast<float>(FacingSign());
    // With an offset x of 1.5, a fighter facing left gets -1.5; y and z are never mirrored.
    const glm::vec3 mirrored(effectData.offset.x * sign, effectData.offset.y, effectData.offset.z);
    switch (placement) {
    case EffectPlacement::Mirrored:
        OrientToFacing(object);
        t.SetPosition(pos + mirrored);
        break;
    case EffectPlacement::Plain:
        OrientToFacing(object);
        t.SetPosition(pos + effectData.offset);
        // Added to the angles the turn has just produced, so OrientToFacing has to run before
        // this.
        t.SetEulerAngles(t.EulerAngles() + effectData.eulerAngles);
        break;
    // No turn to the facing here, since the absolute angles would overwrite it; the facing shows
    // in the position only.
    case EffectPlacement::FixedAngles:
        t.SetPosition(pos + mirrored);
        t.SetEulerAngles(effectData.eulerAngles);
        break;
    }
    // Started last, so that the effect begins at its final position and rotation.
    effect->StartEffect();
    return effect;
}

// ---- sound, end, backdrop ---------------------------------------------------------------------------------------

void BaseKitSkill::SoundStep() {
    if (mIndexSound >= PhaseSoundCount()) return;
    const std::string* name = PhaseSound(mIndexSound);
    BaseCharacter* o = owner.Get();
    if (name && o && o->audioHandle) o->audioHandle->PlaySound(*name);
    // Grows even when nothing could be played, so the following sound events still match their own
    // entries.
    ++mIndexSound;
}

void BaseKitSkill::SpawnClashEffectAtProp() const {
    BaseCharacter* o = owner.Get();
    // Reads the first event without storing it, so the current hit event and the index stay
    // untouched by a clash.
    const HitEvent* event = PhaseHitEvent(0);
    const engine::GameObject* prop = mCurrentBullet.Get();
    if (o == nullptr || event == nullptr || prop == nullptr) return;
    o->SpawnHitEffect(event->effectHitData, prop->GetTransform().Position(), glm::vec3(mV2DirectionMove, 0.0f));
}

void BaseKitSkill::StopRunSound() const {
    BaseCharacter* o = owner.Get();
    if (o && o->audioHandle) o->audioHandle->StopSound("run");
}

void BaseKitSkill::SendReloadToOwnState() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr || !skillReloadParam) return;
    // Chosen by the state that started the use, not by the owner's present one, which may already
    // be its hit reaction. A use started from another state sends nothing.
    if (mKitStateID == StateID::NormalSkillStateID && o->normalSkillState)
        o->normalSkillState->ReloadState(skillReloadParam.get());
    else if (mKitStateID == StateID::UltimateStateID && o->ultimateState)
        o->ultimateState->ReloadState(skillReloadParam.get());
}

void BaseKitSkill::ReloadIfStillInOwnState() {
    BaseCharacter* o = owner.Get();
    // Guards a normal end: an owner who has moved on to another state must not have the old one
    // reloaded.
    if (o == nullptr || o->stateID() != mKitStateID) return;
    SendReloadToOwnState();
}

void BaseKitSkill::ReleaseOpponentFromHit() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    // An opponent in another state is left alone, so one that is parked is not put back into idle.
    if (op && op->stateID() == StateID::HittedStateID) op->ChangeState(op->idleState.get(), false);
}

void BaseKitSkill::CloseBackdropEarly() const {
    BattleManager::OpenOrHideUltimateBg(owner.Get(), BattleManager::CurrentMapFogColor(), false);
}

engine::Routine BaseKitSkill::CheckEndSkill(float duration) {
    // The routine is suspended here while frames go on, so the skill may already have ended by
    // other means when EndSkill is reached.
    co_await engine::WaitSeconds(duration);
    EndSkill();
}

// No handle is kept, so a later call adds another wait and does not extend the earlier one.
void BaseKitSkill::StartEndTimer(float duration) { StartRoutineIfActive(CheckEndSkill(duration)); }
