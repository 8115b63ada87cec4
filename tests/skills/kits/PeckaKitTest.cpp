// Pecka's kit: projectiles tilted by their own angle, the shared hit events, the start effect hidden when the
// owner is hit; PeckaUltimate behaving as the default ultimate (its dash from contact, its 1.5 s end).
#include "skills/kits/KitFightTestEnv.h"
#include "skills/kits/Pecka/PeckaSkill.h"
#include "skills/kits/Pecka/PeckaUltimate.h"

namespace kitstest {
namespace {

// Enters the player's skill or ultimate in a running fight, then changes the live kit's public
// fields and steps frames until the awaited condition holds. The kit is started by UseSkill or
// UseUltimate, so such changes must be made before the frames that read them.
class PeckaKitTest : public KitFightTest {};

TEST_F(PeckaKitTest, EachProjectileFliesTiltedByItsOwnAngle) {
    for (bool right : {true, false}) {
        Start("Pecka", "Talvok", right ? -1.0f : 1.0f, right ? 5.0f : -5.0f);
        PeckaSkill* skill = UseSkill<PeckaSkill>();
        ASSERT_NE(skill, nullptr);
        // Without targets no shot can end on the opponent while its flight is measured.
        Blind(skill);
        for (PeckaSkillData& shot : skill->arrayProjectileData) {
            ASSERT_TRUE(Until([&] { return shot.InFlight(); }, 120));
            const glm::vec3 a = shot.propObject->GetTransform().Position();
            Frames(1);
            const glm::vec3 b = shot.propObject->GetTransform().Position();
            const float rad = shot.angleBullet * 3.14159265f / 180.0f;
            // Only the direction is tested, since the length comes from the measured step. With a
            // tilt of 30 degrees and a step of 0.1, x changes by 0.087 towards the facing side and
            // y by 0.05 on either side.
            EXPECT_NEAR(b.x - a.x, (right ? 1.0f : -1.0f) * std::cos(rad) * (glm::length(b - a)), 1e-3f) << shot.angleBullet;
            EXPECT_NEAR(b.y - a.y, std::sin(rad) * glm::length(b - a), 1e-3f) << shot.angleBullet;
        }
    }
}

TEST_F(PeckaKitTest, WithFewerHitEventsThanProjectilesTheRestPassThrough) {
    Start("Pecka", "Talvok", -1.0f, 1.5f);
    PeckaSkill* skill = UseSkill<PeckaSkill>();
    ASSERT_NE(skill, nullptr);
    skill->listAnimationInfo[0].arrayHitEvents.resize(1);
    // Level flight sends every shot at the opponent, so a count of 1 comes from the single hit
    // event left and not from shots that missed.
    for (PeckaSkillData& shot : skill->arrayProjectileData) shot.angleBullet = 0.0f;
    ASSERT_TRUE(Until([&] { return !Running(skill); }, 600));
    EXPECT_EQ(skill->mIndexHitted, 1);
}

TEST_F(PeckaKitTest, AnOwnerHitDuringTheVolleyHidesTheStartEffectAndEndsTheSkill) {
    Start("Pecka", "Talvok", -1.0f, 4.0f);
    PeckaSkill* skill = UseSkill<PeckaSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->effectInitSkill.propObject->ActiveSelf(); }, 60));
    Struck(player);
    Frames(1);
    EXPECT_FALSE(Running(skill));
    EXPECT_FALSE(skill->effectInitSkill.propObject->ActiveSelf());
}

TEST_F(PeckaKitTest, TheUltimateIsTheDefaultUltimate) {
    Start("Pecka", "Talvok", -0.35f, 0.35f);
    PeckaUltimate* ult = UseUltimate<PeckaUltimate>();
    ASSERT_NE(ult, nullptr);
    EXPECT_NE(dynamic_cast<DefaultUltimate*>(ult), nullptr);
    Frames(2);
    EXPECT_EQ(ult->CurrentPhaseIndex(), 1) << "arrived at the first physics step";
    ult->listAnimationInfo[1].durationAnim = 9.0f;
    // The long duration keeps the phase clock from ending the ultimate before the time counted
    // from the first hit does.
    ult->_currentAnimInfo->durationAnim = 9.0f;
    ASSERT_TRUE(Until([&] { return ult->mIndexHitted >= 1; }, 120));
    const double first = engine::Time::GetTime();
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 300));
    EXPECT_NEAR(engine::Time::GetTime() - first, DefaultUltimate::kEndAfterHit, 1.0 / 30.0);
    EXPECT_FALSE(PlayerBackdrop());
}

} // namespace
} // namespace kitstest
