// Pooled effects: particles played in order at the start, hidden in the first frame whose summed times
// reach the lifetime; the damage number's fades and rise in game time, and a restart
// that stops the running tweens without snapping them to their ends.
#include "skills/SkillTestEnv.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweens.h"
#include "skills/BaseEffect.h"
#include "skills/NumberHitDamgeEffect.h"

namespace skilltest {
namespace {

// Spawns pooled effects under the player of a running fight, starts them and steps whole frames to
// compare what is shown with the time that has passed. Pooled builds a one-object pool around a
// dressed template and spawns from it. DamageNumberTest adds a number with its text child, and
// RunTo, which steps by game time instead of a frame count. The tests read alpha, height and
// active state right after StartEffect or after such steps, and all of them depend on the engine's
// global clock.
class EffectTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        Fight("Bramblejack", "Kestra");
        Release();
        Frames(1); // a frame has a length from here on
    }
    template <class E> E* Pooled(const std::string& name, std::function<void(engine::GameObject&, E&)> dress) {
        KFramework::PooledObject* templ = KFramework::PooledObject::MakeTemplate(name, [dress](engine::GameObject& g) {
            E* e = g.AddComponent<E>();
            dress(g, *e);
        });
        AddPool(player, KFramework::IntPoolData(name, templ, 1));
        // The cast gives null when the spawned object is not an E, so a test can check the result
        // before using it.
        return dynamic_cast<E*>(KFramework::PoolManager::I()->SpawnObject(player->CharacterId, name));
    }
};

TEST_F(EffectTest, AnEffectPlaysItsParticlesAndHidesInTheFirstFrameItsTimeReachesItsLifetime) {
    BaseEffect* effect = Pooled<BaseEffect>("Spark", [](engine::GameObject& g, BaseEffect& e) {
        e.durationDeSpawn = 0.5f;
        for (int i = 0; i < 2; ++i)
            e.listParticles.emplace_back(engine::GameObject::Create("P" + std::to_string(i), &g)
                                             ->AddComponent<engine::ParticleSystem>());
    });
    ASSERT_NE(effect, nullptr);
    effect->StartEffect();
    for (auto& p : effect->listParticles) EXPECT_EQ(p->PlayCount(), 1);
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    // Sums the frame length in float instead of dividing 0.5 by it, because rounding in a running
    // sum can move the end by one frame. The effect must still be active after frames - 1 and
    // hidden one frame later.
    float sum = 0.0f;
    int frames = 0;
    while (sum < 0.5f) {
        sum += dt;
        ++frames;
    }
    Frames(frames - 1);
    EXPECT_TRUE(effect->GetGameObject()->ActiveInHierarchy());
    Frames(1);
    EXPECT_FALSE(effect->GetGameObject()->ActiveInHierarchy());
}

class DamageNumberTest : public EffectTest {
protected:
    NumberHitDamgeEffect* Number(float life) {
        return Pooled<NumberHitDamgeEffect>("Number", [life](engine::GameObject& g, NumberHitDamgeEffect& e) {
            e.durationDeSpawn = life;
            e.targetPosY = 3.0f;
            engine::GameObject* text = engine::GameObject::Create("Text", &g);
            e.textDamge.Reset(text->AddComponent<engine::WorldText>());
            e.textDamge->text = "-12";
        });
    }
    // Runs until the game time since `start` reaches t (the first frame at or after it).
    void RunTo(double start, double t) {
        while (engine::Time::GetTime() - start < t - 1e-6) Frames(1);
    }
};

TEST_F(DamageNumberTest, ItFadesInHoldsRisesAndHidesAfterItsFadeOut) {
    NumberHitDamgeEffect* number = Number(1.0f);
    ASSERT_NE(number, nullptr);
    number->StartEffect();
    EXPECT_EQ(number->textDamge->color.a, 0.0f);
    // No frame runs between StartEffect and this reading, so the times below count from the
    // effect's start: 1.1 falls inside the fade-out from 1.0 to 1.15, and 1.17 is just past the
    // hide.
    const double start = engine::Time::GetTime();
    RunTo(start, 0.16);
    EXPECT_FLOAT_EQ(number->textDamge->color.a, 1.0f) << "fully visible from 0.15 s";
    RunTo(start, 1.0);
    EXPECT_FLOAT_EQ(number->textDamge->color.a, 1.0f) << "still fully visible at 1.0 s";
    EXPECT_TRUE(number->GetGameObject()->ActiveInHierarchy());
    RunTo(start, 1.1);
    EXPECT_LT(number->textDamge->color.a, 1.0f) << "fading";
    RunTo(start, 1.17);
    EXPECT_FALSE(number->GetGameObject()->ActiveInHierarchy()) << "hidden at 1.15 s";
    EXPECT_NEAR(number->textDamge->GetTransform().Position().y, 3.0f, 1e-3f) << "risen to its target";
}

TEST_F(DamageNumberTest, ARestartStopsTheRunningTweensWithoutSnappingThemToTheirEnds) {
    NumberHitDamgeEffect* number = Number(1.0f);
    number->StartEffect();
    Frames(30);
    const float y = number->textDamge->GetTransform().Position().y;
    // The rise must still be under way here. With the text already at 3.0, the check after the
    // restart could not tell a stopped tween from a completed one.
    ASSERT_LT(y, 3.0f);
    number->StartEffect();
    EXPECT_EQ(number->textDamge->color.a, 0.0f) << "alpha from 0 again, not the first fade's end";
    EXPECT_FLOAT_EQ(number->textDamge->GetTransform().Position().y, y) << "the rise was not completed";
    const double start = engine::Time::GetTime();
    RunTo(start, 1.17);
    EXPECT_FALSE(number->GetGameObject()->ActiveInHierarchy()) << "one hide, timed from the restart";
}

TEST_F(DamageNumberTest, TheValueReadsMinusTheDamage) {
    NumberHitDamgeEffect* number = Number(1.0f);
    number->SetValueDamge(37);
    EXPECT_EQ(number->textDamge->text, "-37");
}

TEST_F(DamageNumberTest, TimeScaleZeroHoldsItsTweens) {
    NumberHitDamgeEffect* number = Number(1.0f);
    number->StartEffect();
    Frames(3);
    const float a = number->textDamge->color.a;
    engine::Time::SetTimeScale(0.0);
    Frames(60);
    EXPECT_FLOAT_EQ(number->textDamge->color.a, a) << "game time stands still";
    // The scale is global state, so it goes back to 1 before the test ends and later tests find
    // game time running.
    engine::Time::SetTimeScale(1.0);
}

} // namespace
} // namespace skilltest
