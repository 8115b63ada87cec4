// The volley shot record: launch placement by facing, flight in frame time, the 5-unit margin past the view,
// its hit walk (enemy hit area, clash) and the hit index the volley shares.
#include "skills/kits/common/VolleyShotData.h"

#include <cmath>

#include "engine/core/Time.h"
#include "fight/BattleCamera.h"
#include "skills/kits/common/KitPropsTestEnv.h"

namespace {

using kitstest::KitPropsTest;

// Drives volley shots by hand through launch, movement, hit checks and the shared hit index.
// Shot() builds an unlaunched record on an inactive prop, and CheckSpawnBullet puts it in flight.
// The hit tests then move the prop onto a target, run one frame and call CheckHit, reading the
// outcome from the callbacks and from canHitted. The last test needs no prop, as it works on plain
// lists of events and shots.
class VolleyShotDataTest : public KitPropsTest {
protected:
    VolleyShotData Shot(float radius = 0.3f) {
        VolleyShotData s;
        s.propObject.Reset(Prop("Shot", radius));
        s.circleCollider2D.Reset(s.propObject->GetComponent<engine::CircleCollider2D>());
        s.offset = glm::vec3(0.8f, 1.2f, 0.5f);
        s.moveSpeed = 6.0f;
        s.propObject->SetActive(false);
        return s;
    }
};

TEST_F(VolleyShotDataTest, LaunchPlacesTheShotAheadOfTheOwnerByItsFacingAtZeroDepth) {
    struct Case {
        glm::vec3 right;
        float expectedX;
    };
    const glm::vec3 owner(2.0f, 0.5f, 3.0f);
    // The 0.8 offset follows the facing: 2.0 + 0.8 = 2.8 to the right, 2.0 - 0.8 = 1.2 to the
    // left. Height adds up whichever way it faces, 0.5 + 1.2 = 1.7, while the owner's depth of 3
    // and the offset's 0.5 are both dropped.
    for (const Case& c : {Case{{1, 0, 0}, 2.8f}, Case{{-1, 0, 0}, 1.2f}}) {
        VolleyShotData s = Shot();
        s.CheckSpawnBullet(owner, c.right);
        const glm::vec3 p = s.propObject->GetTransform().Position();
        EXPECT_NEAR(p.x, c.expectedX, 1e-5f) << c.right.x;
        EXPECT_NEAR(p.y, 1.7f, 1e-5f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_NEAR(s.propObject->GetTransform().Right().x, c.right.x, 1e-5f);
        EXPECT_TRUE(s.InFlight());
    }
}

TEST_F(VolleyShotDataTest, FlightUsesFrameTimeAndLeavesOnlyFiveUnitsPastAViewEdge) {
    VolleyShotData s = Shot();
    s.CheckSpawnBullet(glm::vec3(0.0f), glm::vec3(1, 0, 0));
    BattleCamera* camera = BattleCamera::I();
    ASSERT_NE(camera, nullptr);
    // A frame has to run first, so that DeltaTime holds a real frame's length when the step is
    // worked out.
    Frames(1);
    const float step = 6.0f * static_cast<float>(engine::Time::DeltaTime()); // 0.1 at 60 frames a second
    struct Case {
        float start; // x before the frame
        glm::vec3 direction;
        bool leaves;
    };
    const float right = camera->GetRight();
    const float left = camera->GetLeft();
    // The starts straddle the margin by less than one step: 4.85 + 0.1 = 4.95 stays inside 5, 4.95
    // + 0.1 = 5.05 is past it. A check made before the move would miss the second.
    for (const Case& c : {Case{right + 4.85f, {1, 0, 0}, false}, Case{right + 4.95f, {1, 0, 0}, true},
                          Case{left - 4.85f, {-1, 0, 0}, false}, Case{left - 4.95f, {-1, 0, 0}, true}}) {
        s.propObject->GetTransform().SetPosition(glm::vec3(c.start, 1.0f, 0.0f));
        int calls = 0;
        s.OnMoving(c.direction, [&] { ++calls; });
        EXPECT_NEAR(s.propObject->GetTransform().Position().x, c.start + c.direction.x * step, 1e-4f);
        EXPECT_EQ(calls, c.leaves ? 1 : 0) << c.start;
    }
}

TEST_F(VolleyShotDataTest, AShotOnTheOpponentReportsItsFighterAndAClashDisarmsAndShowsTheEffect) {
    VolleyShotData s = Shot(0.3f);
    BaseCharacter* struck = nullptr;
    int effects = 0;
    s.actionOnHittedOpponent = [&](BaseCharacter* f, const glm::vec3&, VolleyShotData& shot) {
        struck = f;
        // Compares addresses, so the callback must receive this very record and not a copy.
        EXPECT_EQ(&shot, &s);
    };
    s.actionSpawnHitEffect = [&](const glm::vec3&) { ++effects; };
    s.CheckSpawnBullet(glm::vec3(0.0f), glm::vec3(1, 0, 0));
    s.propObject->GetTransform().SetPosition(EnemyChest());
    Frames(1);
    s.CheckHit(glm::vec2(1, 0), PlayerMask(), false);
    EXPECT_EQ(struck, enemy);
    EXPECT_TRUE(s.canHitted) << "the kit decides what a strike does to the shot";

    engine::GameObject* enemyShot = Prop("EnemyShot", 0.3f, false);
    enemyShot->GetTransform().SetPosition(glm::vec3(-3.0f, 3.0f, 0.0f));
    s.propObject->GetTransform().SetPosition(glm::vec3(-3.0f, 3.0f, 0.0f));
    // Cleared because the first strike left the enemy here, which would fail the null check after
    // the clash.
    struck = nullptr;
    Frames(1);
    s.CheckHit(glm::vec2(1, 0), PlayerMask(), false);
    // The count runs from the start of the test, so 1 also proves that the strike on the fighter
    // showed no effect.
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(struck, nullptr);
    EXPECT_FALSE(s.canHitted);
    EXPECT_FALSE(s.propObject->ActiveSelf());
}

TEST_F(VolleyShotDataTest, AClashWithoutAnEffectActionShowsNothingAndAnUltimateShotNeverClashes) {
    VolleyShotData quiet = Shot(0.3f);
    quiet.CheckSpawnBullet(glm::vec3(0.0f), glm::vec3(1, 0, 0));
    engine::GameObject* enemyShot = Prop("EnemyShot", 0.3f, false);
    enemyShot->GetTransform().SetPosition(glm::vec3(-3.0f, 3.0f, 0.0f));
    quiet.propObject->GetTransform().SetPosition(glm::vec3(-3.0f, 3.0f, 0.0f));
    Frames(1);
    quiet.CheckHit(glm::vec2(1, 0), PlayerMask(), false);
    EXPECT_FALSE(quiet.canHitted);

    VolleyShotData big = Shot(0.3f);
    // The tag is matched by this exact spelling, and it is what sets this shot apart from the
    // quiet one at the same spot.
    big.propObject->SetTag("UNTIMATE_SKILL");
    big.CheckSpawnBullet(glm::vec3(0.0f), glm::vec3(1, 0, 0));
    big.propObject->GetTransform().SetPosition(glm::vec3(-3.0f, 3.0f, 0.0f));
    Frames(1);
    big.CheckHit(glm::vec2(1, 0), PlayerMask(), false);
    EXPECT_TRUE(big.canHitted);
}

TEST_F(VolleyShotDataTest, TheVolleySharesItsHitEventsSoLateShotsFindNone) {
    std::vector<HitEvent> events(2);
    events[0].plusDurationStun = 0.1f;
    events[1].plusDurationStun = 0.2f;
    // The caller holds the index, so successive shots move it on together: 0, 1, then 2, where the
    // list is used up and it stays.
    int index = 0;
    const HitEvent* a = VolleyShotData::TakeSharedHitEvent(events, index);
    const HitEvent* b = VolleyShotData::TakeSharedHitEvent(events, index);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->plusDurationStun, 0.1f);
    EXPECT_FLOAT_EQ(b->plusDurationStun, 0.2f);
    EXPECT_EQ(VolleyShotData::TakeSharedHitEvent(events, index), nullptr);
    EXPECT_EQ(index, 2);
    std::vector<VolleyShotData> shots(3);
    EXPECT_FALSE(VolleyShotData::AnyArmed(shots));
    // Arming the last of three makes the search go past two unarmed shots.
    shots[2].canHitted = true;
    EXPECT_TRUE(VolleyShotData::AnyArmed(shots));
}

} // namespace
