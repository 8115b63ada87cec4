/*
 * Checks how a state name and a clip name become a pose, and how that pose reaches the parts of a
 * model. FamilyOf turns the two names into a family and a variant, Evaluate turns those and a clip
 * time into a PuppetPose, and Blend and LookAt work on finished poses; the plain tests call these
 * functions without the rig fixture. The FighterPuppetTest cases follow the same path through a
 * live animator: they start a state, tick the engine and compare the puppet with a pose evaluated
 * from the animator's own time. SamePose is the comparison behind most of these checks.
 */
#include <gtest/gtest.h>

#include <set>

#include "RigTestEnv.h"
#include "fight/rig/FighterPuppet.h"
#include "fight/rig/PuppetPose.h"

namespace {

// The number in a slot name counts from one and the variant from zero, so combat_03 gives 2 and
// beaten_Normal_07 gives 6. Collect is the exception: it keeps the clip's number, so
// Corvin_intro_01 gives 1 and Corvin_menu_pose_02 gives 2, which leaves 0 for the menu idle.
TEST(PuppetPoses, FamiliesComeFromTheSlotOrFromAMenuClip) {
    struct Case {
        const char* state;
        const char* clip;
        ePuppetFamily family;
        int variant;
    };
    // The rows with clip "x" show that the slot alone is enough for a reaction. The menu rows show
    // the opposite order of importance: a recognised menu clip overrides its slot, so
    // beaten_Normal_01 playing an intro is Collect and not HitNormal. A slot that is not known
    // falls back to Idle, variant 0.
    const Case cases[] = {
        {"idle", "Corvin_idle", ePuppetFamily::Idle, 0},
        {"move_forward", "Corvin_move_forward", ePuppetFamily::WalkForward, 0},
        {"move_backward", "Corvin_move_backward", ePuppetFamily::WalkBackward, 0},
        {"guard", "Corvin_guard", ePuppetFamily::Guard, 0},
        {"combat_03", "Corvin_combat_03", ePuppetFamily::Combat, 2},
        {"skil_02", "Corvin_skill_02", ePuppetFamily::Skill, 1},
        {"ultimate_01", "Corvin_ultimate_01", ePuppetFamily::Ultimate, 0},
        {"beaten_Normal_07", "Talvok_hitted_Normal_07", ePuppetFamily::HitNormal, 6},
        {"beaten_Hard_02", "Talvok_hitted_Hard_02", ePuppetFamily::HitHard, 1},
        {"beaten_Skil_01", "x", ePuppetFamily::HitSkill, 0},
        {"beaten_Ultimate_02", "x", ePuppetFamily::HitUltimate, 1},
        {"wakeUp_01", "x", ePuppetFamily::WakeUp, 0},
        {"dead", "Boss_dead", ePuppetFamily::Dead, 0},
        {"custom_01", "Anim_Fix/Equipment/CollectPartBody", ePuppetFamily::CollectPart, 0},
        {"custom_02", "Anim_Fix/Equipment/CollectPartHead", ePuppetFamily::CollectPart, 1},
        {"custom_03", "Anim_Fix/Equipment/CollectPartHand", ePuppetFamily::CollectPart, 2},
        {"custom_04", "Anim_Fix/Equipment/CollectPartLeg", ePuppetFamily::CollectPart, 3},
        {"custom_03", "custom_03", ePuppetFamily::CollectPart, 2}, // a collect state without its clip
        {"beaten_Normal_01", "Corvin_intro_01", ePuppetFamily::Collect, 1}, // the hub plays intros on reaction slots
        {"combat_02", "Corvin_menu_pose_02", ePuppetFamily::Collect, 2},
        {"idle", "Corvin_menu_idle", ePuppetFamily::Collect, 0},
        {"idle", "Anim_Fix/CollectPart/Idle_PartFull", ePuppetFamily::Collect, 0},
        {"idle", "Anim_Fix/CollectPart/Idle_Part", ePuppetFamily::PartAlone, 0},
        {"no_such_slot", "", ePuppetFamily::Idle, 0},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a call that returned without writing the variant would fail the
        // second check.
        int variant = -1;
        EXPECT_EQ(PuppetPoses::FamilyOf(c.state, c.clip, &variant), c.family) << c.state << " / " << c.clip;
        EXPECT_EQ(variant, c.variant) << c.state << " / " << c.clip;
    }
}

// Two poses differ as soon as one part is more than eps away in position or more than 0.01 degrees
// away in angle. The angle limit stays fixed whatever eps is, and scale is not compared, so a
// check on scale has to read the part itself.
bool SamePose(const PuppetPose& a, const PuppetPose& b, float eps = 1e-4f) {
    for (size_t i = 0; i < a.parts.size(); ++i)
        if (glm::length(a.parts[i].position - b.parts[i].position) > eps || std::abs(a.parts[i].angle - b.parts[i].angle) > 0.01f)
            return false;
    return true;
}

TEST(PuppetPoses, APoseIsAPureFunctionAndEveryFamilyLooksDifferent) {
    EXPECT_TRUE(SamePose(PuppetPoses::Evaluate(ePuppetFamily::Combat, 1, 0.4f),
                         PuppetPoses::Evaluate(ePuppetFamily::Combat, 1, 0.4f)));
    // The times 0.25 and 1.25 are one whole cycle apart, so a looping family must give the same
    // pose for both.
    EXPECT_TRUE(SamePose(PuppetPoses::Evaluate(ePuppetFamily::WalkForward, 0, 0.25f),
                         PuppetPoses::Evaluate(ePuppetFamily::WalkForward, 0, 1.25f)))
        << "looping families repeat";
    // Each family at the middle of its clip differs from every other one.
    std::vector<PuppetPose> poses;
    // The loop runs over the enum's values up to Count, so a family added before Count is compared
    // with the others without a change here.
    for (int f = 0; f < int(ePuppetFamily::Count); ++f) poses.push_back(PuppetPoses::Evaluate(ePuppetFamily(f), 0, 0.45f));
    for (size_t a = 0; a < poses.size(); ++a)
        for (size_t b = a + 1; b < poses.size(); ++b)
            EXPECT_FALSE(SamePose(poses[a], poses[b], 0.02f))
                << PuppetPoses::FamilyName(ePuppetFamily(a)) << " vs " << PuppetPoses::FamilyName(ePuppetFamily(b));
    // Variants 0 and 2 are taken at the same time, which leaves the variant as the sole cause of a
    // difference.
    EXPECT_FALSE(SamePose(PuppetPoses::Evaluate(ePuppetFamily::Combat, 0, 0.5f),
                          PuppetPoses::Evaluate(ePuppetFamily::Combat, 2, 0.5f)))
        << "combo steps strike differently";
}

// Follows each CollectPart variant through its phases: calm at 0, reaching from 0.3 to 0.4, a
// different pose at 0.65, calm again by 0.95 and held after the end.
TEST(PuppetPoses, ACollectClipReachesForItsPartAroundTheSwapAndEndsInTheMenuIdle) {
    // The menu idle at its first moment is the reference for "calm"; the reach checks for the head
    // and the feet also measure against it.
    const PuppetPose calm = PuppetPoses::Evaluate(ePuppetFamily::Collect, 0, 0.0f);
    struct Case {
        const char* what;
        // A plain function pointer can hold a lambda only if it captures nothing, so the calm pose
        // is passed in as an argument.
        bool (*reaches)(const PuppetPose& p, const PuppetPose& calm);
    };
    // The position in this array is the CollectPart variant: 0 body, 1 head, 2 hands, 3 feet.
    // Reordering the rows would test each reach against the wrong variant.
    const Case cases[] = {
        {"body: chest out, arms open",
         [](const PuppetPose& p, const PuppetPose&) {
             return p[ePartType::Body].scale.x > 1.04f && p[ePartType::R_Hand].position.x - p[ePartType::L_Hand].position.x > 1.0f;
         }},
        {"head: bowed",
         [](const PuppetPose& p, const PuppetPose& c) {
             return p[ePartType::Head].position.y < c[ePartType::Head].position.y - 0.05f && p[ePartType::Head].angle < -10.0f;
         }},
        {"hands: both stretched out ahead",
         [](const PuppetPose& p, const PuppetPose&) {
             return p[ePartType::R_Hand].position.x > 0.7f && p[ePartType::L_Hand].position.x > 0.5f;
         }},
        {"feet: the right knee up",
         [](const PuppetPose& p, const PuppetPose& c) {
             // The left foot has to stay within 1e-4 of its calm height, so a jump that lifts both
             // feet does not pass as a raised knee.
             return p[ePartType::R_Foot].position.y > c[ePartType::R_Foot].position.y + 0.3f &&
                    std::abs(p[ePartType::L_Foot].position.y - c[ePartType::L_Foot].position.y) < 1e-4f;
         }},
    };
    std::vector<PuppetPose> atSwap;
    for (int v = 0; v < 4; ++v) {
        const Case& c = cases[v];
        // 0.3 to 0.4 of the clip is where the hub swaps the part in.
        for (float t : {0.3f, 0.35f, 0.4f}) {
            const PuppetPose p = PuppetPoses::Evaluate(ePuppetFamily::CollectPart, v, t);
            EXPECT_TRUE(c.reaches(p, calm)) << c.what << " at " << t;
        }
        // The middle of the swap window stands for the variant in the pairwise comparison after
        // the loop.
        atSwap.push_back(PuppetPoses::Evaluate(ePuppetFamily::CollectPart, v, 0.35f));
        // At 0.65 the reach must be over while the pose is still not calm. Checking both proves a
        // phase of its own between the swap and the return to idle.
        EXPECT_FALSE(c.reaches(PuppetPoses::Evaluate(ePuppetFamily::CollectPart, v, 0.65f), calm)) << c.what << ": then shows it off";
        EXPECT_FALSE(SamePose(PuppetPoses::Evaluate(ePuppetFamily::CollectPart, v, 0.65f), calm)) << c.what;
        EXPECT_TRUE(SamePose(PuppetPoses::Evaluate(ePuppetFamily::CollectPart, v, 0.0f), calm)) << c.what << " starts calm";
        EXPECT_TRUE(SamePose(PuppetPoses::Evaluate(ePuppetFamily::CollectPart, v, 0.95f), calm)) << c.what << " ends calm";
        // Time 2.0 lies past the end of the clip; the calm pose there shows that the family is
        // held and does not start again.
        EXPECT_TRUE(SamePose(PuppetPoses::Evaluate(ePuppetFamily::CollectPart, v, 2.0f), calm)) << c.what << " is held there";
    }
    for (size_t a = 0; a < atSwap.size(); ++a)
        for (size_t b = a + 1; b < atSwap.size(); ++b) EXPECT_FALSE(SamePose(atSwap[a], atSwap[b], 0.05f)) << a << " vs " << b;
}

TEST(PuppetPoses, AHardHitEndsOnTheFloor) {
    const PuppetPose end = PuppetPoses::Evaluate(ePuppetFamily::HitHard, 0, 1.0f);
    EXPECT_LT(end[ePartType::Body].position.y, 0.45f);
    EXPECT_LT(end[ePartType::Head].position.y, 0.45f);
    // The absolute value accepts a fall to either side.
    EXPECT_NEAR(std::abs(end[ePartType::Body].angle), 90.0f, 1.0f);
    // A looping family would be back at its start at 3.0, so equality with 1.0 shows that the last
    // pose is kept.
    EXPECT_TRUE(SamePose(end, PuppetPoses::Evaluate(ePuppetFamily::HitHard, 0, 3.0f))) << "held past the end";
    const PuppetPose normal = PuppetPoses::Evaluate(ePuppetFamily::HitNormal, 0, 1.0f);
    EXPECT_GT(normal[ePartType::Head].position.y, 1.2f) << "a normal hit leaves the fighter standing";
}

TEST(PuppetPoses, TheHeadTurnsTowardALookAtTargetByItsWeight) {
    const PuppetPose rest = PuppetPoses::Evaluate(ePuppetFamily::Idle, 0, 0.0f);
    PuppetPose half = rest, full = rest, none = rest;
    // An offset of one unit right and one up from the head puts the target at 45 degrees, beyond
    // the limit of 35.
    const glm::vec2 above = rest[ePartType::Head].position + glm::vec2(1.0f, 1.0f);
    PuppetPoses::LookAt(none, above, 0.0f);
    PuppetPoses::LookAt(half, above, 0.5f);
    PuppetPoses::LookAt(full, above, 1.0f);
    EXPECT_TRUE(SamePose(none, rest));
    EXPECT_NEAR(full[ePartType::Head].angle - rest[ePartType::Head].angle, 35.0f, 0.01f) << "45 degrees, held at 35";
    // The limit is applied before the weight: 45 is cut to 35, and half of that is 17.5. Weighting
    // first would give 22.5, which is under the limit and would pass through uncut.
    EXPECT_NEAR(half[ePartType::Head].angle - rest[ePartType::Head].angle, 17.5f, 0.01f);
    EXPECT_FLOAT_EQ(full[ePartType::Body].angle, rest[ePartType::Body].angle) << "only the head turns";
}

class FighterPuppetTest : public rigtest::RigTest {};

TEST_F(FighterPuppetTest, ThePuppetFollowsTheAnimatorAndIsMirroredByTheBodysScale) {
    // The model hangs under a separate body, so scaling the body mirrors the parts without
    // touching the model's own transform.
    engine::GameObject* body = engine::GameObject::Create("Body");
    engine::GameObject* model = MakeModel("Char_Empty", body);
    auto* rig = model->GetComponent<SkinMapping>();
    auto* puppet = model->GetComponent<FighterPuppet>();
    ASSERT_TRUE(rig && puppet);
    CharacterPartsSave build = FullSet(0);
    rig->SetCharacter(build, false, false);
    rig->animator->Play("combat_01");
    engine->Tick(0.25);
    const PuppetPose pose = puppet->CurrentPose();
    int variant = 0;
    EXPECT_EQ(PuppetPoses::FamilyOf("combat_01", rig->animator->CurrentClipName(), &variant), ePuppetFamily::Combat);
    // The expected pose uses the time the animator reports, so the test does not depend on the
    // length of the clip.
    EXPECT_TRUE(SamePose(pose, PuppetPoses::Evaluate(ePuppetFamily::Combat, 0, rig->animator->NormalizedTime())));
    // Slot 2 of currentParts is the right hand, the same part that the pose indexes as R_Hand.
    const glm::vec3 hand = rig->currentParts[2]->GetTransform().Position();
    EXPECT_NEAR(hand.x, pose[ePartType::R_Hand].position.x, 1e-4f) << "parts are placed after the frame";

    body->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    // Applying the pose directly, without a tick, keeps the animator's time where it was. The
    // flipped sign of x can then come only from the body's scale.
    puppet->ApplyPose();
    const glm::vec3 mirrored = rig->currentParts[2]->GetTransform().Position();
    EXPECT_NEAR(mirrored.x, -hand.x, 1e-4f);
    EXPECT_NEAR(mirrored.y, hand.y, 1e-4f);
}

TEST_F(FighterPuppetTest, ACrossFadeBlendsTheTwoPoses) {
    engine::GameObject* model = MakeModel();
    auto* rig = model->GetComponent<SkinMapping>();
    auto* puppet = model->GetComponent<FighterPuppet>();
    rig->animator->Play("idle");
    engine->Tick(0.1);
    rig->animator->CrossFade("guard", 1.0f);
    engine->Tick(0.3);
    // Outside a transition there is no second state to blend with. The bounds on w then rule out a
    // result that is purely one pose or the other.
    ASSERT_TRUE(rig->animator->IsInTransition());
    const float w = rig->animator->TransitionProgress();
    ASSERT_GT(w, 0.0f);
    ASSERT_LT(w, 1.0f);
    // Each state is evaluated at its own time, the current one with NormalizedTime and the
    // incoming one with NextNormalizedTime; w is the share of the incoming pose.
    const PuppetPose expected =
        PuppetPoses::Blend(PuppetPoses::Evaluate(ePuppetFamily::Idle, 0, rig->animator->NormalizedTime()),
                           PuppetPoses::Evaluate(ePuppetFamily::Guard, 0, rig->animator->NextNormalizedTime()), w);
    EXPECT_TRUE(SamePose(puppet->CurrentPose(), expected));
}

TEST_F(FighterPuppetTest, TheBossWatchesItsTarget) {
    engine::GameObject* boss = MakeModel("Boss_MurkTitan");
    auto* puppet = boss->GetComponent<FighterPuppet>();
    ASSERT_TRUE(puppet);
    engine::GameObject* target = engine::GameObject::Create("Player");
    target->GetTransform().SetPosition({3.0f, 6.0f, 0.0f});
    // Applied once without a target to get the resting angle. No tick runs between the two
    // readings, so the idle motion cannot account for the difference.
    puppet->ApplyPose();
    auto* rig = boss->GetComponent<SkinMapping>();
    const float before = rig->characters[0].Head()->GetTransform().LocalEulerAngles().z;
    puppet->SetLookAt(target, 1.0f);
    puppet->ApplyPose();
    const float after = rig->characters[0].Head()->GetTransform().LocalEulerAngles().z;
    EXPECT_GT(after - before, 10.0f) << "the head tilts up toward a target above it";
}

} // namespace
