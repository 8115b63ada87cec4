// The hand throw, the boomerang flight and the aimed beam with its drift, on real fighters.
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "fight/BattleCamera.h"
#include "framework/helpers/TranformExtensions.h"
#include "skills/kits/common/KitPropsTestEnv.h"
#include "skills/kits/common/AimedBeam.h"
#include "skills/kits/common/BoomerangFlight.h"
#include "skills/kits/common/HandThrow.h"

namespace {

using kitstest::KitPropsTest;
// The start of the bone's name; the lookup searches the fighter's whole hierarchy for it.
constexpr const char* kHand = "Character1_RightHand";

TEST_F(KitPropsTest, TheThrowStepsThePropOutOfTheHandByTheFacingAtZeroDepth) {
    struct Case {
        float sign; // the facing direction's x
    };
    engine::GameObject* hand = TranformExtensions::FindDeepChildWithStartName(player->GetGameObject(), kHand);
    ASSERT_NE(hand, nullptr);
    for (const Case& c : {Case{1.0f}, Case{-1.0f}}) {
        // A fresh prop for each facing, because the throw detaches it from the hand and leaves it
        // turned.
        engine::GameObject* prop = Prop("Prop", 0.2f);
        prop->SetParent(hand, false);
        prop->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        // Read while the prop still hangs in the hand: the throw starts from the world position,
        // not from the local zero. Facing left, the prop ends at x - 0.5 and y + 0.25, so only the
        // x step follows the sign.
        const glm::vec3 inHand = prop->GetTransform().Position();
        HandThrow::Throw(*prop, nullptr, nullptr, "", glm::vec3(c.sign, 0, 0), glm::vec3(0.5f, 0.25f, 0.0f));
        EXPECT_EQ(prop->Parent(), nullptr);
        const glm::vec3 thrown = prop->GetTransform().Position();
        EXPECT_NEAR(thrown.x, inHand.x + 0.5f * c.sign, 1e-5f);
        EXPECT_NEAR(thrown.y, inHand.y + 0.25f, 1e-5f);
        // The depth is set to exactly 0 whatever the hand's depth was, which keeps the flight in
        // the fight's plane.
        EXPECT_EQ(thrown.z, 0.0f);
        EXPECT_NEAR(prop->GetTransform().Right().x, c.sign, 1e-5f);
    }
}

TEST_F(KitPropsTest, AThrownPropIsOutAtTheViewEdgeWithoutMargin) {
    engine::GameObject* prop = Prop("Prop", 0.2f);
    BattleCamera* camera = BattleCamera::I();
    ASSERT_NE(camera, nullptr);
    struct Case {
        float start;
        glm::vec2 direction;
        bool out;
    };
    const float step = 0.02f;
    // Each flight moves 1 * 0.02. From 0.05 inside the edge the prop ends 0.03 inside and is still
    // in; from 0.01 inside it ends 0.01 beyond and is out.
    for (const Case& c : {Case{camera->GetRight() - 0.05f, {1, 0}, false}, Case{camera->GetRight() - 0.01f, {1, 0}, true},
                          Case{camera->GetLeft() + 0.05f, {-1, 0}, false}, Case{camera->GetLeft() + 0.01f, {-1, 0}, true}}) {
        prop->GetTransform().SetPosition(glm::vec3(c.start, 1.0f, 0.0f));
        // Fly moves the prop first and tests the new position, so the prop has taken its full step
        // even when the result is out.
        EXPECT_EQ(HandThrow::Fly(*prop, c.direction, 1.0f, step), c.out) << c.start;
        EXPECT_NEAR(prop->GetTransform().Position().x, c.start + c.direction.x * step, 1e-5f);
    }
}

// A boomerang thrown from x 0.1 at an opponent that stood at x 1.1 (mirrored for a throw to the left), at 10
// units a second in 0.02 s steps, so it moves 0.2 a step from x 0.
TEST_F(KitPropsTest, TheBoomerangTurnsPastTheOldTargetAndComesHomeByTheCurrentFacing) {
    engine::GameObject* prop = Prop("Boomerang", 0.2f);
    struct Case {
        bool throwRight;     // the kit direction at the throw
        bool facingOnReturn; // the owner's facing while the prop comes back
        int stepsOut;        // steps until the turn
    };
    for (const Case& c : {Case{true, true, 6}, Case{false, false, 6}}) {
        const float s = c.throwRight ? 1.0f : -1.0f;
        BoomerangFlight flight;
        prop->GetTransform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        // The turn mark 1.1 and the home mark 0.1 both lie midway between step positions, so
        // rounding cannot change the step counts. The target's height differs from the prop's, yet
        // the turn still comes, since only x is compared.
        flight.Throw(glm::vec3(s * 0.1f, 1.0f, 0.0f), glm::vec3(s * 1.1f, 0.0f, 0.0f));
        int steps = 0;
        BoomerangFlight::Step r = BoomerangFlight::Step::Out;
        // The cap of 100 steps makes a flight that never turns fail the checks below instead of
        // hanging the test.
        while (r == BoomerangFlight::Step::Out && steps < 100) {
            r = flight.Advance(prop->GetTransform(), {s, 0}, 10.0f, 0.02f, c.throwRight);
            ++steps;
        }
        EXPECT_EQ(r, BoomerangFlight::Step::TurnedBack);
        EXPECT_EQ(steps, c.stepsOut) << "x 1.2 is the first past 1.1";
        EXPECT_TRUE(flight.mCanReturnShield);
        steps = 0;
        while (r != BoomerangFlight::Step::Home && steps < 100) {
            // The caller keeps passing the direction of the throw; the flight reverses it by
            // itself after the turn. From 1.2 five steps reach 0.2, still short of the mark at
            // 0.1, and the sixth reaches 0.
            r = flight.Advance(prop->GetTransform(), {s, 0}, 10.0f, 0.02f, c.facingOnReturn);
            ++steps;
        }
        EXPECT_EQ(r, BoomerangFlight::Step::Home);
        EXPECT_EQ(steps, 6) << "back at x 0: behind the throw point";
    }
}

TEST_F(KitPropsTest, TheBoomerangTurnPointIsFixedAndAStrikeTurnsItAtOnce) {
    engine::GameObject* prop = Prop("Boomerang", 0.2f);
    BoomerangFlight flight;
    prop->GetTransform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    flight.Throw(glm::vec3(0.0f, 1.0f, 0.0f), enemy->Trans().Position());
    // A copy taken before the opponent moves. The flight must hold the position it was given at
    // the throw and not follow the opponent 3 units further.
    const glm::vec3 turn = flight.mV2TargetPos;
    enemy->Trans().SetPosition(enemy->Trans().Position() + glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(flight.mV2TargetPos, turn);
    EXPECT_EQ(flight.Advance(prop->GetTransform(), {1, 0}, 10.0f, 0.02f, true), BoomerangFlight::Step::Out);
    flight.TurnBack();
    // The first step went out to 0.2 and this one returns to 0. Standing exactly on the throw
    // point is not yet home for an owner facing right; the next step to -0.2 is.
    EXPECT_EQ(flight.Advance(prop->GetTransform(), {1, 0}, 10.0f, 0.02f, true), BoomerangFlight::Step::Back);
    EXPECT_NEAR(prop->GetTransform().Position().x, 0.0f, 1e-5f);
    EXPECT_EQ(flight.Advance(prop->GetTransform(), {1, 0}, 10.0f, 0.02f, true), BoomerangFlight::Step::Home);
}

TEST_F(KitPropsTest, AnOwnerThatTurnedRoundTestsTheArrivalTheOtherWay) {
    engine::GameObject* prop = Prop("Boomerang", 0.2f);
    BoomerangFlight flight;
    prop->GetTransform().SetPosition(glm::vec3(2.0f, 1.0f, 0.0f));
    flight.Throw(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // The arrival is tested only on the way back, so the flight is turned by hand while the prop
    // is placed at x 2, past its target.
    flight.TurnBack();
    // Thrown to the right, coming back from x 2; the owner now faces left: home once x is at least 0.
    EXPECT_EQ(flight.Advance(prop->GetTransform(), {1, 0}, 10.0f, 0.02f, false), BoomerangFlight::Step::Home);
    // Facing right it would fly on to x 0 and beyond.
    prop->GetTransform().SetPosition(glm::vec3(2.0f, 1.0f, 0.0f));
    // The step takes x from 2 to 1.8, which is not yet below 0. The same flight can be used again
    // because reporting Home does not take it off its return leg.
    EXPECT_EQ(flight.Advance(prop->GetTransform(), {1, 0}, 10.0f, 0.02f, true), BoomerangFlight::Step::Back);
}

TEST_F(KitPropsTest, TheBeamDriftsTowardsTheOwnerAtATenthOfAUnitASecondAndAimsFromThePoint) {
    engine::GameObject* beam = Prop("Beam", 0.1f);
    engine::Transform* bone = TranformExtensions::FindDeepChildWithStartName(&enemy->Trans(), "Character1_Hips");
    ASSERT_NE(bone, nullptr);
    const glm::vec3 offset(1.0f, 1.5f, 0.0f);
    // The point is the owner's position plus the offset, with x multiplied by the facing sign and
    // the depth set to 0. For the owner at (2, 1, 5) facing left that gives (2 - 1, 1 + 1.5, 0) =
    // (1, 2.5, 0).
    glm::vec3 point = AimedBeam::OwnerPoint(player->Trans().Position(), 1.0f, offset);
    glm::vec3 aim = AimedBeam::Place(beam->GetTransform(), point, bone, glm::vec3(1, 0, 0));
    const glm::vec3 origin = beam->GetTransform().Position();
    EXPECT_NEAR(origin.x, player->Trans().Position().x + 1.0f, 1e-5f);
    EXPECT_EQ(AimedBeam::OwnerPoint(glm::vec3(2, 1, 5), -1.0f, offset), glm::vec3(1.0f, 2.5f, 0.0f));
    // The owner steps back 1 unit: the beam's origin follows by at most 0.1 * dt.
    point -= glm::vec3(1.0f, 0.0f, 0.0f);
    // Half a second allows a drift of 0.1 * 0.5 = 0.05, far less than the 1 unit the point has
    // moved, so the limit decides where the origin ends.
    const float dt = 0.5f;
    // Follow returns the new aim, which the caller must keep and pass in again. It is the plain
    // difference from point to bone, not normalised, so its length is the distance; the beam's
    // right vector is its unit form.
    aim = AimedBeam::Follow(beam->GetTransform(), point, bone, aim, dt);
    EXPECT_NEAR(beam->GetTransform().Position().x, origin.x - 0.05f, 1e-5f);
    EXPECT_NEAR(aim.x, bone->Position().x - point.x, 1e-5f) << "aimed from the owner's point, not the beam";
    EXPECT_NEAR(aim.y, bone->Position().y - point.y, 1e-5f);
    EXPECT_NEAR(beam->GetTransform().Right().x, glm::normalize(aim).x, 1e-5f);
    // Close enough: it lands on the point.
    beam->GetTransform().SetPosition(point + glm::vec3(0.01f, 0.0f, 0.0f));
    // The remaining 0.01 is less than the 0.05 allowed, so the beam takes the point itself and
    // does not overshoot and swing about it.
    AimedBeam::Follow(beam->GetTransform(), point, bone, aim, dt);
    EXPECT_NEAR(beam->GetTransform().Position().x, point.x, 1e-6f);
    // Without a bone the aim stays.
    EXPECT_EQ(AimedBeam::Follow(beam->GetTransform(), point, nullptr, aim, dt), aim);
}

} // namespace
