// The homing multi-hit projectile: aimed launch, flight in frame time along its own right vector, the drop
// below height 0, and its strike clock (every frame before the first strike, then one hit event per due cast).
#include "skills/kits/common/HomingProjectileData.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "skills/kits/common/KitPropsTestEnv.h"

namespace {

using kitstest::KitPropsTest;

// The projectile kind of the tests: it casts the circle of its prop.
struct CircleProjectile : HomingProjectileData {
    // The circle the strike is cast from. SetUp fetches it from the prop, so it follows the prop
    // wherever a test puts it.
    engine::Ref<engine::CircleCollider2D> circle;
    int casts = 0;

protected:
    std::vector<engine::RaycastHit2D> Cast(const glm::vec2& direction, uint32_t mask) const override {
        // The base declares this cast const, so the counter is written through a const_cast. That
        // is well defined only because the fixture's p is not a const object.
        ++const_cast<CircleProjectile*>(this)->casts;
        // The distance is 0, so the circle is tested where it stands and the direction sweeps
        // nothing. A strike therefore needs a real overlap in that frame.
        return engine::Physics2D::CircleCastAll(circle->Bounds().Center(), circle->radius, direction, 0.0f, mask);
    }
};

class HomingProjectileDataTest : public KitPropsTest {
protected:
    void SetUp() override {
        KitPropsTest::SetUp();
        p.propObject.Reset(Prop("Projectile", 0.3f));
        p.circle.Reset(p.propObject->GetComponent<engine::CircleCollider2D>());
        p.offset = glm::vec3(-1.0f, 2.0f, 0.0f);
        p.moveSpeed = 3.0f;
        // The prop starts hidden, so Shown() in the launch test can only be true if the launch
        // itself activated it.
        p.propObject->SetActive(false);
    }
    CircleProjectile p;
};

TEST_F(HomingProjectileDataTest, LaunchStartsBesideThePointByItsRightVectorAndFliesAtTheTarget) {
    const glm::vec3 target(2.0f, 1.0f, 0.0f);
    // The offset (-1, 2) is laid along the right vector (-1, 0): x = 2 + (-1)(-1) = 3 and y = 1 +
    // 2 = 3. From (3, 3) to the target the heading is (-1, -2) normalised, about (-0.447, -0.894).
    p.CheckSpawnBullet(target, glm::vec3(-1, 0, 0), target, 5.0f);
    const glm::vec3 start = p.propObject->GetTransform().Position();
    EXPECT_NEAR(start.x, 3.0f, 1e-5f) << "offset x -1 along a left-facing right vector";
    EXPECT_NEAR(start.y, 3.0f, 1e-5f);
    const glm::vec3 heading = p.propObject->GetTransform().Right();
    const glm::vec3 expected = glm::normalize(target - start);
    EXPECT_NEAR(heading.x, expected.x, 1e-5f);
    EXPECT_NEAR(heading.y, expected.y, 1e-5f);
    EXPECT_TRUE(p.canHitted && p.canMoving && p.Shown());
    EXPECT_FALSE(p.isFirstHitted);
    EXPECT_FLOAT_EQ(p.durationCheckHitted, 5.0f);

    Frames(1);
    p.OnMoving([] { FAIL() << "still above the floor"; });
    const float travelled = glm::distance(p.propObject->GetTransform().Position(), start);
    EXPECT_NEAR(travelled, 3.0f * static_cast<float>(engine::Time::DeltaTime()), 1e-4f);
}

TEST_F(HomingProjectileDataTest, BelowHeightZeroItStopsAndReports) {
    // With the offset the launch is at (-1, 0) and aims at (0, -5), so the heading is steeply
    // down, about -0.98 in y. From height 0.01 at speed 3, one frame longer than about 0.0034 s is
    // enough to pass below 0.
    p.CheckSpawnBullet(glm::vec3(0.0f, -2.0f, 0.0f), glm::vec3(1, 0, 0), glm::vec3(0.0f, -5.0f, 0.0f), 0.0f);
    p.propObject->GetTransform().SetPosition(glm::vec3(0.0f, 0.01f, 0.0f));
    int falls = 0;
    Frames(1);
    p.OnMoving([&] { ++falls; });
    EXPECT_EQ(falls, 1);
    EXPECT_FALSE(p.canMoving);
    EXPECT_TRUE(p.canHitted) << "its kit decides what the drop does";
}

TEST_F(HomingProjectileDataTest, TheClockCastsEveryFrameUntilTheFirstStrikeThenOnceEachDueTime) {
    std::vector<HitEvent> events(3);
    // The three events wait 0.25, 0.5 and 0.75 seconds, so the due times below show which event
    // was current.
    for (size_t i = 0; i < events.size(); ++i) events[i].durationEffectHitted = 0.25f * static_cast<float>(i + 1);
    int index = 0;
    HitEvent current = events[0];
    int strikes = 0;
    p.actionOnHittedOpponent = [&](BaseCharacter* f, const glm::vec3&) {
        EXPECT_EQ(f, enemy);
        ++strikes;
        // The handler advances the index for the first strike only. The later steps to 2 and 3 are
        // made by the clock, so advancing here each time would skip events.
        if (!p.isFirstHitted) {
            p.isFirstHitted = true;
            ++index;
        }
    };
    // Launched away from the opponent: the first casts miss.
    p.CheckSpawnBullet(glm::vec3(-4.0f, 3.0f, 0.0f), glm::vec3(1, 0, 0), glm::vec3(-4.0f, 3.0f, 0.0f), 0.0f);
    Frames(1);
    // The first call already sets the due time to 1.25, yet the calls at 1.1 and 1.2 cast as well:
    // the due time holds nothing back until isFirstHitted is set.
    for (int frame = 0; frame < 3; ++frame) p.RunHitClock(1.0f + frame * 0.1f, events, index, current, {1, 0}, PlayerMask(), false);
    EXPECT_EQ(p.casts, 3);
    EXPECT_EQ(strikes, 0);
    EXPECT_FLOAT_EQ(p.durationCheckHitted, 1.2f + 0.25f);

    p.propObject->GetTransform().SetPosition(EnemyChest());
    Frames(1);
    p.RunHitClock(2.0f, events, index, current, {1, 0}, PlayerMask(), false);
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(p.durationCheckHitted, 2.25f) << "the first strike waits the current event's time";

    p.RunHitClock(2.2f, events, index, current, {1, 0}, PlayerMask(), false);
    EXPECT_EQ(p.casts, 4) << "not yet due";
    // A time equal to the due time counts as due. This cast takes the index to 2 but waits by
    // event 1, which gives 2.75.
    p.RunHitClock(2.25f, events, index, current, {1, 0}, PlayerMask(), false);
    EXPECT_EQ(p.casts, 5);
    EXPECT_EQ(strikes, 2);
    EXPECT_EQ(index, 2);
    EXPECT_FLOAT_EQ(p.durationCheckHitted, 2.25f + 0.5f) << "event 1 became current";
    p.RunHitClock(2.75f, events, index, current, {1, 0}, PlayerMask(), false);
    EXPECT_EQ(index, 3);
    // The index equals the size of the list, so the clock switches itself off without casting and
    // the count stays at 3 + 1 + 1 + 1 = 6.
    p.RunHitClock(9.0f, events, index, current, {1, 0}, PlayerMask(), false);
    EXPECT_FALSE(p.canHitted) << "no hit event left";
    EXPECT_EQ(p.casts, 6);
}

TEST_F(HomingProjectileDataTest, AClashHidesTheProjectile) {
    p.CheckSpawnBullet(glm::vec3(-3.0f, 3.0f, 0.0f), glm::vec3(1, 0, 0), glm::vec3(-3.0f, 3.0f, 0.0f), 0.0f);
    engine::GameObject* enemyShot = Prop("EnemyShot", 0.5f, false);
    // The enemy shot lies on the other side's skill layer, which PlayerMask includes, and shares
    // the projectile's centre, so the two circles surely overlap.
    enemyShot->GetTransform().SetPosition(p.propObject->GetTransform().Position());
    Frames(1);
    p.CheckHit({1, 0}, PlayerMask(), false);
    EXPECT_FALSE(p.canHitted);
    EXPECT_FALSE(p.Shown());
}

} // namespace
