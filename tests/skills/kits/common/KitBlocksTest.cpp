// The kit building blocks over both facings: dash arrivals and stops (contact clearing only the
// opponent's horizontal speed, the wall, the view edge's 0.5 margin), the carry (miss, pause, last hit,
// wall), the hit clock's stop, casts and sounds past the end, the three effect placements and an unknown
// pool, the strike variants, the release end check and an ultimate's end check closing the backdrop.
#include "skills/SkillTestEnv.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "fight/BattleCamera.h"
#include "fight/BattleMenu.h"
#include "skills/BaseEffect.h"

namespace skilltest {
namespace {

// Drives the shared kit steps directly on a probe kit between two real fighters. The tests set the
// contact flags, due times and positions by hand, then call one step and read the kit's fields.
class KitBlocksTest : public SkillTest {
protected:
    // The player at x facing the enemy at enemyX (right when enemyX > x).
    void Place(float x, float enemyX) {
        // PutAt comes last because the ten frames run the fighters. Placing them again makes the
        // gap exact, and the dash and cast cases depend on it.
        Fight("Bramblejack", "Kestra", x, enemyX);
        Release();
        Frames(10);
        PutAt(x, enemyX);
    }
    // Builds a started probe kit in phase 0. Phases 0 and 1 carry the given number of hit events
    // and phase 2 carries none, so it can serve as the finisher of a carry. The sounds belong to
    // phase 0 only. Colliders and prop are made in the callback, switched off, before StartSkill
    // runs.
    ProbeKit* Kit(int hits = 3, const std::string& tag = "SMALL_SKILL", std::vector<std::string> sounds = {}) {
        ProbeKit* kit = SpawnProbe<ProbeKit>(player, {PhaseOf({}, 5.0f, hits, sounds), PhaseOf({}, 5.0f, hits), PhaseOf({}, 5.0f)}, tag,
                                   "Blocks" + std::to_string(mCount++), [](engine::GameObject& g, ProbeKit& k) {
                                       engine::GameObject* box = engine::GameObject::Create("Box", &g);
                                       k.boxCollider2D.Reset(box->AddComponent<engine::BoxCollider2D>());
                                       k.boxCollider2D->SetEnabled(false);
                                       engine::GameObject* prop = engine::GameObject::Create("Prop", &g);
                                       prop->SetActive(false);
                                       k.projectileData.propObject.Reset(prop);
                                       k.circleCollider2D.Reset(prop->AddComponent<engine::CircleCollider2D>());
                                       k.circleCollider2D->SetEnabled(false);
                                       k.circleCollider2D->radius = 0.6f;
                                   });
        kit->StartSkill(player);
        kit->TakeDirection();
        kit->StartPhase(0, nullptr);
        return kit;
    }
    // Gives each kit of a test its own name, since several are spawned in one loop.
    int mCount = 0;
};

TEST_F(KitBlocksTest, DashesArriveByDistanceOrOnlyByContactOnBothFacings) {
    struct Case {
        BaseKitSkill::DashKind kind;
        float gap;   // distance between the fighters
        bool touch;  // the probe reports contact
        BaseKitSkill::DashResult want;
    };
    using K = BaseKitSkill::DashKind;
    using R = BaseKitSkill::DashResult;
    // The reach is set to 1.0 below, so a gap of 0.8 is within it and 3.0 is not. The wall and
    // view dashes arrive by distance; the contact dash ignores the distance and still moves at
    // 0.8, arriving only when contact is reported.
    const std::vector<Case> cases = {
        {K::WallStop, 0.8f, false, R::Arrived}, {K::WallStop, 3.0f, false, R::Moving}, {K::WallStop, 3.0f, true, R::Arrived},
        {K::ViewStop, 0.8f, false, R::Arrived}, {K::Contact, 0.8f, false, R::Moving}, {K::Contact, 3.0f, true, R::Arrived},
    };
    for (bool right : {true, false})
        for (const Case& c : cases) {
            const float x = right ? -1.5f : 1.5f;
            Place(x, x + (right ? c.gap : -c.gap));
            ProbeKit* kit = Kit();
            kit->plusDistanceToStarSkill = 1.0f;
            kit->charMoveSpeed = 5.0f;
            kit->mCanMoving = true;
            player->physicHandler->isHitOpponent = c.touch;
            // Both components are non-zero so that a change to either shows. A contact arrival
            // must leave (0, 2); the other arrivals must leave (3, 2).
            enemy->physicHandler->rigidBody->SetVelocity({3.0f, 2.0f});
            const float before = player->Trans().Position().x;
            EXPECT_EQ(kit->ApproachDash(c.kind), c.want) << static_cast<int>(c.kind) << " gap " << c.gap << " right " << right;
            if (c.want == R::Arrived) {
                EXPECT_FALSE(kit->mCanMoving);
                EXPECT_FLOAT_EQ(player->Trans().Position().x, before) << "no move on arrival";
                const glm::vec2 v = enemy->physicHandler->rigidBody->Velocity();
                if (c.kind == K::Contact) EXPECT_EQ(v, glm::vec2(0.0f, 2.0f)) << "contact clears only vx";
                else EXPECT_EQ(v, glm::vec2(3.0f, 2.0f));
            }
            // The direction of travel is checked only with the player on the ground, so a Moving
            // result in the air makes no claim about x.
            if (c.want == R::Moving && player->isGround()) {
                EXPECT_EQ(player->Trans().Position().x > before, right) << "moves toward the opponent";
            }
        }
}

TEST_F(KitBlocksTest, EveryDashEndsAtAWallWhileBothFaceTheSameWayAndTheViewDashesAlsoAtTheViewEdge) {
    using K = BaseKitSkill::DashKind;
    using R = BaseKitSkill::DashResult;
    for (bool right : {true, false})
        for (K kind : {K::WallStop, K::ViewStop, K::Contact}) {
            // The fighters stand 4 units apart with a reach of 0.5 and no contact, so neither way
            // of arriving can hide the wall result.
            Place(right ? -2.0f : 2.0f, right ? 2.0f : -2.0f);
            ProbeKit* kit = Kit();
            kit->mCanMoving = true;
            kit->plusDistanceToStarSkill = 0.5f;
            // The opponent jumped over: both face the same way, the owner at a wall.
            enemy->isFacingRight = player->isFacingRight;
            player->physicHandler->isHitWall = true;
            player->physicHandler->isHitOpponent = false;
            // Ended differs from Arrived: the dash finishes the whole kit, so the caller has no
            // running kit left to go on with.
            EXPECT_EQ(kit->ApproachDash(kind), R::Ended) << static_cast<int>(kind) << right;
            EXPECT_FALSE(kit->IsRunning());
        }
    // The view edge: 0.5 inside it the view dashes end; the wall-stop dash does not look at the view.
    BattleCamera* camera = BattleCamera::I();
    ASSERT_NE(camera, nullptr);
    for (bool right : {true, false})
        for (K kind : {K::WallStop, K::ViewStop, K::Contact}) {
            Place(right ? -2.0f : 2.0f, right ? 2.0f : -2.0f);
            ProbeKit* kit = Kit();
            kit->mCanMoving = true;
            kit->plusDistanceToStarSkill = 0.1f;
            // The owner stands exactly on the margin, so the limit itself already counts as the
            // edge. The opponent is 3 units further with a reach of 0.1, which rules out an
            // arrival.
            const float edge = right ? camera->GetRight() - 0.5f : camera->GetLeft() + 0.5f;
            // The owner at the margin, its opponent beyond it (out of reach).
            player->GetTransform().SetPosition({edge, player->Trans().Position().y, 0.0f});
            enemy->GetTransform().SetPosition({edge + (right ? 3.0f : -3.0f), enemy->Trans().Position().y, 0.0f});
            player->physicHandler->isHitWall = false;
            player->physicHandler->isHitOpponent = false;
            // The contact dash is one of the dashes that end here, although it never arrives by
            // distance. Only the wall-stop dash keeps moving.
            EXPECT_EQ(kit->ApproachDash(kind), kind == K::WallStop ? R::Moving : R::Ended) << static_cast<int>(kind) << right;
        }
}

TEST_F(KitBlocksTest, TheHitCastTakesOneEventPerCastAndDoesNothingPastTheEnd) {
    for (bool right : {true, false}) {
        Place(right ? -0.5f : 0.5f, right ? 0.7f : -0.7f);
        ProbeKit* kit = Kit(2);
        BaseKitSkill::CastOptions o;
        // With this option the cast places the kit's own box in front of the owner. Its centre is
        // 0.8 ahead and its width 1, so it covers 0.3 to 1.3, and the opponent at 1.2 is inside.
        // For a left facing the sign of the 0.8 flips.
        o.shapedBox = true;
        EXPECT_TRUE(kit->HitCast(o));
        ASSERT_EQ(kit->strikes.size(), 1u) << "the box in front of the owner meets the opponent";
        const glm::vec3 box = kit->boxCollider2D->GetTransform().Position();
        EXPECT_NEAR(box.x - player->Trans().Position().x, right ? 0.8f : -0.8f, 1e-4f);
        EXPECT_EQ(kit->boxCollider2D->size, glm::vec2(1.0f, 1.0f));
        // The second cast uses the second and last event. The third finds the index at 2 of 2,
        // returns false and leaves the index alone, so repeated calls cannot run past the list.
        EXPECT_TRUE(kit->HitCast(o));
        engine::LogCapture log;
        EXPECT_FALSE(kit->HitCast(o)) << "past the last hit event";
        EXPECT_EQ(kit->mIndexHitted, 2);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the end of the list is not a fault";
    }
}

TEST_F(KitBlocksTest, TheSoundStepPlaysOneNamePerEventAndNothingPastTheLast) {
    Place(-1.0f, 1.0f);
    // The phase has two sounds and no hit event, so the sound index must move by itself. The third
    // step finds no name left and keeps the index at 2.
    ProbeKit* kit = Kit(0, "SMALL_SKILL", {"whoosh", "skill_cast"});
    kit->SoundStep();
    kit->SoundStep();
    EXPECT_EQ(kit->mIndexSound, 2);
    kit->SoundStep();
    EXPECT_EQ(kit->mIndexSound, 2);
}

TEST_F(KitBlocksTest, TheHitClockCastsWhenDueAndStopsAtTheNextDueTimeAfterItsLastEvent) {
    Place(-3.0f, 3.0f);
    // One event only, so the cast at the first due time uses up the list and the next due time
    // must be the stop.
    ProbeKit* kit = Kit(1);
    ASSERT_TRUE(kit->ArmHitClock());
    const float due = kit->mDurationCheckHitted;
    EXPECT_FLOAT_EQ(due, BaseKitSkill::GameTime() + 0.1f);
    BaseKitSkill::CastOptions o;
    EXPECT_EQ(kit->HitClockStep(o), BaseKitSkill::ClockResult::Idle) << "not due yet";
    EXPECT_EQ(kit->HitClockStep(o, false), BaseKitSkill::ClockResult::Idle);
    ASSERT_TRUE(Until([&] { return BaseKitSkill::GameTime() >= due; }, 30));
    // The event is spent although the fighters stand 6 units apart: this clock counts casts, not
    // strikes. The carry differs, since a miss there keeps its event.
    EXPECT_EQ(kit->HitClockStep(o), BaseKitSkill::ClockResult::Cast);
    EXPECT_EQ(kit->mIndexHitted, 1);
    const float next = kit->mDurationCheckHitted;
    ASSERT_TRUE(Until([&] { return BaseKitSkill::GameTime() >= next; }, 30));
    // The stop comes at the due time after the last cast, not together with that cast. Until then
    // mCanHitted stays set, so a kit must not take the last event as the end of the clock.
    EXPECT_EQ(kit->HitClockStep(o), BaseKitSkill::ClockResult::Stopped);
    EXPECT_FALSE(kit->mCanHitted);
    // A kit whose rule says so skips the rest of that frame: its timeline does not move.
    kit->_canCheckEventAction = true;
    kit->_runDeltaTimeAction = 0.0f;
    // The index is still past the list and the due time has passed, so switching mCanHitted on
    // again yields Stopped a second time. AbortFrame must then keep RunFrame from adding the frame
    // time, which is why the timeline still reads 0.
    kit->frameWork = [](ProbeKit& k) {
        k.mCanHitted = true;
        if (k.HitClockStep({}) == BaseKitSkill::ClockResult::Stopped) k.AbortFrame();
    };
    kit->RunFrame();
    EXPECT_EQ(kit->_runDeltaTimeAction, 0.0f);
}

TEST_F(KitBlocksTest, AClockOrCarryArmedFromAnEmptyPhaseStaysUnarmedAndSaysSo) {
    Place(-3.0f, 3.0f);
    // Without a first hit event there is no wait to arm with. Both calls return false, mCanHitted
    // stays off, and the log holds two errors, unlike the silent end of a list that was used up.
    ProbeKit* kit = Kit(0);
    engine::LogCapture log;
    EXPECT_FALSE(kit->ArmHitClock());
    EXPECT_FALSE(kit->mCanHitted);
    EXPECT_FALSE(kit->ArmCarry());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(KitBlocksTest, TheCarryCastsAgainAfterAMissPausesAfterAHitAndFinishesAfterTheLast) {
    for (bool right : {true, false}) {
        Place(right ? -0.6f : 0.6f, right ? 0.6f : -0.6f);
        ProbeKit* kit = Kit(2);
        // The carry runs in phase 1, which has two hit events, so that the step to phase 2 is
        // visible as the finisher.
        kit->StartPhase(1, nullptr);
        engine::GameObject* prop = kit->mCurrentBullet.Get();
        // The offset follows the facing. The prop is 0.9 ahead with a radius of 0.6, so it covers
        // 0.3 to 1.5 at its widest and meets the opponent 1.2 away on either side.
        kit->PlaceProp(prop, glm::vec3(0.9f, 1.0f, 0.0f));
        kit->mCanMoving = true;
        ASSERT_TRUE(kit->ArmCarry());
        kit->mDurationCheckHitted = BaseKitSkill::GameTime(); // due now
        // The probe records the strike without advancing the event, so the test calls CarryStrike
        // itself. Only that call moves the index to 1 and sets the pause.
        kit->CarryCastStep();
        ASSERT_EQ(kit->strikes.size(), 1u) << "the prop at the opponent: a strike";
        kit->CarryStrike(enemy, enemy->Trans().Position());
        EXPECT_EQ(kit->mIndexHitted, 1);
        EXPECT_FLOAT_EQ(kit->mDurationCheckHitted, BaseKitSkill::GameTime() + 0.1f) << "paused by the struck event";
        kit->CarryCastStep();
        EXPECT_EQ(kit->strikes.size(), 1u) << "no cast during the pause";
        // The backdrop is opened first so that its closing can be seen. The second strike uses the
        // last of the two events, which hides the prop, closes the backdrop and starts phase 2 in
        // one call.
        BattleManager::OpenOrHideUltimateBg(player, glm::vec4(1), true);
        kit->CarryStrike(enemy, enemy->Trans().Position());
        EXPECT_EQ(kit->CurrentPhaseIndex(), 2) << "the finisher after the last hit";
        EXPECT_FALSE(prop->ActiveSelf());
        EXPECT_FALSE(BattleMenu::IsUltimateP1) << "the backdrop closed early";
        // A miss is cast again in the next frame: far away, with the prop shown and due.
        ProbeKit* far = Kit(2);
        far->StartPhase(1, nullptr);
        far->mCanMoving = true;
        // The prop goes 3 units behind the owner while the opponent is 1.2 ahead, so the circle
        // cannot reach. Both casts miss and the index stays at 0.
        far->PlaceProp(far->mCurrentBullet.Get(), glm::vec3(-3.0f, 1.0f, 0.0f));
        far->mDurationCheckHitted = BaseKitSkill::GameTime();
        far->CarryCastStep();
        far->CarryCastStep();
        EXPECT_TRUE(far->strikes.empty());
        EXPECT_EQ(far->mIndexHitted, 0) << "a miss keeps the event";
        // At a wall with both facing the same way: the finisher.
        enemy->isFacingRight = player->isFacingRight;
        player->physicHandler->isHitWall = true;
        player->physicHandler->isHitOpponent = false;
        // The wall ends the carry even with both hit events unused. As in the dashes, the test
        // sets it up with both fighters facing the same way and no contact.
        far->CarryPhysicsStep();
        EXPECT_EQ(far->CurrentPhaseIndex(), 2);
    }
}

TEST_F(KitBlocksTest, EffectsArePlacedMirroredPlainOrAtFixedAnglesAndAnUnknownPoolSpawnsNothing) {
    for (bool right : {true, false}) {
        Place(right ? -1.0f : 1.0f, right ? 1.0f : -1.0f);
        ProbeKit* kit = Kit();
        EffectData data;
        data.intPoolData.namePoolObject = "normalHitEffect";
        data.offset = glm::vec3(0.5f, 1.0f, 0.2f);
        data.eulerAngles = glm::vec3(0.0f, 0.0f, 30.0f);
        const glm::vec3 at(2.0f, 0.0f, 0.0f);
        const float s = right ? 1.0f : -1.0f;
        using P = BaseKitSkill::EffectPlacement;
        BaseEffect* mirrored = kit->SpawnEffect(at, data, P::Mirrored);
        ASSERT_NE(mirrored, nullptr);
        // Facing right the effect lands at (2.5, 1, 0.2), facing left at (1.5, 1, 0.2). Only the x
        // offset is mirrored; height and depth are kept.
        EXPECT_EQ(mirrored->GetTransform().Position(), at + glm::vec3(0.5f * s, 1.0f, 0.2f));
        // The right vector is exactly along the facing, so this placement does not use the data's
        // 30 degrees, which would give an x of about 0.866.
        EXPECT_NEAR(mirrored->GetTransform().Right().x, s, 1e-5f);
        BaseEffect* plain = kit->SpawnEffect(at, data, P::Plain);
        EXPECT_EQ(plain->GetTransform().Position(), at + data.offset);
        BaseEffect* fixed = kit->SpawnEffect(at, data, P::FixedAngles);
        EXPECT_EQ(fixed->GetTransform().Position(), at + glm::vec3(0.5f * s, 1.0f, 0.2f));
        // The position is mirrored as above but the angle is not: it reads 30 on both facings.
        EXPECT_NEAR(fixed->GetTransform().EulerAngles().z, 30.0f, 1e-3f);
        EXPECT_EQ(fixed->RunDeltaTime(), 0.0f) << "started";
        data.intPoolData.namePoolObject = "NoSuchPool";
        engine::LogCapture log;
        EXPECT_EQ(kit->SpawnEffect(at, data, P::Mirrored), nullptr);
        EXPECT_TRUE(log.Contains("NoSuchPool"));
    }
}

TEST_F(KitBlocksTest, StrikeVariantsSetTheStunAndKeepOrResetTheReactionClock) {
    struct Case {
        BaseKitSkill::StrikeVariant variant;
        bool clip;       // the event names a reaction clip
        bool keepsOld;   // the victim's earlier stun stays
        bool clipStun;   // the clip's length is added
    };
    using V = BaseKitSkill::StrikeVariant;
    // Old stun and clip length are separate parts of the sum. Standard drops the old stun, while
    // the other two keep it. NoClip still adds a clip's length when the event names one; it merely
    // accepts an event without one.
    const std::vector<Case> cases = {
        {V::Standard, true, false, true}, {V::NoReset, true, true, true}, {V::NoClip, false, true, false},
        {V::NoClip, true, true, true},
    };
    for (const Case& c : cases) {
        Place(-0.6f, 0.6f);
        ProbeKit* kit = Kit();
        const auto& combo = dynamic_cast<const ConfigHitDataCombat&>(*player->animInfo->listConfigCombat.front()).hitEvent;
        kit->mCurrentHitEvent = combo;
        // The name is cleared in the kit's copy only. The combo event stays whole, so the opening
        // hit below still has its reaction clip.
        if (!c.clip) kit->mCurrentHitEvent.hitAnimNormal.nameAnim.clear();
        enemy->OnGetHit(enemy->Trans().Position(), glm::vec3(-1, 0, 0), combo, 0.5f, false);
        ASSERT_EQ(enemy->stateID(), StateID::HittedStateID);
        // Read before the kit strikes, because the strike rewrites this same field.
        const float old = enemy->hittedState->_durationStun;
        kit->KitStrike(enemy, enemy->Trans().Position(), c.variant);
        const float clipLength = c.clipStun ? enemy->ClipLength(kit->GetNameAnimHitted(kit->mCurrentHitEvent)) : 0.0f;
        const float want = (c.keepsOld ? old : 0.0f) + kit->mCurrentHitEvent.plusDurationStun + clipLength;
        EXPECT_NEAR(enemy->hittedState->_durationStun, want, 1e-4f) << static_cast<int>(c.variant) << c.clip;
    }
}

TEST_F(KitBlocksTest, TheReleaseEndCheckSendsAReelingOpponentBackToIdle) {
    Place(-0.6f, 0.6f);
    ProbeKit* kit = Kit();
    const auto& combo = dynamic_cast<const ConfigHitDataCombat&>(*player->animInfo->listConfigCombat.front()).hitEvent;
    enemy->OnGetHit(enemy->Trans().Position(), glm::vec3(-1, 0, 0), combo, 0.5f, false);
    ASSERT_EQ(enemy->stateID(), StateID::HittedStateID);
    kit->ReleaseOpponentFromHit();
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
    // The second call meets an opponent already in idle and must leave it there, so a kit may run
    // this check more than once.
    kit->ReleaseOpponentFromHit();
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID) << "nothing to release";
}

TEST_F(KitBlocksTest, AnUltimatesEndCheckClosesTheBackdropThroughItsReloadMessage) {
    Place(-2.0f, 2.0f);
    player->SetMP(100.0f);
    player->ChangeState(player->ultimateState.get(), false); // the default ultimate, backdrop open
    ASSERT_TRUE(BattleMenu::IsUltimateP1);
    // The owner leaves the ultimate state before the kit has ended. The next frame must still end
    // the kit and close the backdrop, without pulling the owner out of the state it is in now.
    player->ChangeState(player->nullState.get(), false);     // parked
    Frames(1);
    EXPECT_FALSE(BattleMenu::IsUltimateP1);
    EXPECT_FALSE(player->ultimateState->_ultimateData->IsRunning());
    EXPECT_EQ(player->stateID(), StateID::NullStateID) << "the report changes no state the owner left";
}

} // namespace
} // namespace skilltest
