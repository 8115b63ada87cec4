// The big boss's bullet: the prop at once, the hit clock on absolute game time (0.2, 0.2, 0.5 apart, then
// it stops without casting), the 2 s end after its spawn event, the stop event, a knocked-out owner, and a
// spawn event before any cast.
#include "skills/SkillTestEnv.h"

#include "engine/physics/BoxCollider2D.h"
#include "skills/SkillReport.h"
#include "skills/kits/Boss/Boss_Hit_03.h"

namespace skilltest {
namespace {

// The real kit, writing down the game time of each cast.
class RecordingBullet : public Boss_Hit_03 {
public:
    std::vector<double> casts;
    void CheckHit(const std::vector<engine::RaycastHit2D>& rays) override {
        casts.push_back(engine::Time::GetTime());
        Boss_Hit_03::CheckHit(rays);
    }
};

AnimationInfo BulletPhase(std::vector<float> pauses, float spawnAt, bool stopEvent = false) {
    std::vector<EventActionSkill> events = {Event(spawnAt, {enumActionSkill::eventCheckSpawnBullet})};
    if (stopEvent) events.push_back(Event(spawnAt + 0.5f, {enumActionSkill::eventCheckStopBullet}));
    AnimationInfo p = PhaseOf(events, 10.0f, static_cast<int>(pauses.size()));
    for (size_t i = 0; i < pauses.size(); ++i) p.arrayHitEvents[i].durationCheckHitted = pauses[i];
    return p;
}

class BossBulletTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        BossFight(0, -3.0f, 3.0f);
        Release();
        Frames(2);
    }
    RecordingBullet* Bullet(AnimationInfo phase, const std::string& pool) {
        return SpawnProbe<RecordingBullet>(enemy, {std::move(phase)}, "SMALL_SKILL", pool,
                                           [](engine::GameObject& g, RecordingBullet& k) {
                                               engine::GameObject* prop = engine::GameObject::Create("Bullet", &g);
                                               k.projectileData.propObject.Reset(prop);
                                               k.projectileData.offset = glm::vec3(1.6f, 1.4f, 0.0f);
                                               engine::GameObject* box = engine::GameObject::Create("HitBox", &g);
                                               k.boxCollider2D.Reset(box->AddComponent<engine::BoxCollider2D>());
                                           });
    }
};

TEST_F(BossBulletTest, TheClockCastsAtOnceThenAfterEachPauseAndStopsWithoutCasting) {
    RecordingBullet* bullet = Bullet(BulletPhase({0.2f, 0.2f, 0.5f}, 5.0f), "Clock");
    ASSERT_NE(bullet, nullptr);
    bullet->StartSkill(enemy);
    EXPECT_TRUE(bullet->mCurrentBullet->ActiveSelf()) << "the prop shows at once";
    const double start = engine::Time::GetTime();
    const double dt = engine::Time::DeltaTime();
    Frames(90);
    ASSERT_EQ(bullet->casts.size(), 3u);
    EXPECT_NEAR(bullet->casts[0] - start, dt, 1e-6) << "the first frame step";
    EXPECT_NEAR(bullet->casts[1] - bullet->casts[0], 0.2, dt + 1e-6);
    EXPECT_NEAR(bullet->casts[2] - bullet->casts[1], 0.2, dt + 1e-6);
    EXPECT_GE(bullet->casts[1] - bullet->casts[0], 0.2 - 1e-6);
    EXPECT_FALSE(bullet->mCanHitted) << "stopped about 0.5 s after the last cast";
}

TEST_F(BossBulletTest, ItEndsTwoSecondsAfterItsSpawnEventOrAtItsStopEvent) {
    struct Case {
        bool stop;
        double endsAt;
    };
    int n = 0;
    for (const Case& c : {Case{false, 2.3}, Case{true, 0.8}}) {
        RecordingBullet* bullet = Bullet(BulletPhase({0.2f}, 0.3f, c.stop), "Life" + std::to_string(n++));
        bullet->StartSkill(enemy);
        const double start = engine::Time::GetTime();
        ASSERT_TRUE(Until([&] { return !bullet->GetGameObject()->ActiveInHierarchy(); }, 300));
        const double lasted = engine::Time::GetTime() - start;
        // Events fire in the first frame at or after their time, and the clock's stop skips one frame of the
        // timeline: a few frames late at most.
        EXPECT_GE(lasted, c.endsAt - 1e-6) << c.stop;
        EXPECT_LE(lasted, c.endsAt + 5 * engine::Time::DeltaTime()) << c.stop;
        EXPECT_FALSE(bullet->mCurrentBullet->ActiveSelf());
    }
}

TEST_F(BossBulletTest, AKnockedOutBossSendsItsBulletBackToThePoolInTheNextFrame) {
    RecordingBullet* bullet = Bullet(BulletPhase({0.2f, 0.2f}, 0.3f), "Ko");
    bullet->StartSkill(enemy);
    Frames(3);
    enemy->SetHP(0);
    ASSERT_TRUE(enemy->isDead());
    enemy->ChangeState(enemy->deadState.get(), true); // what the knock-out does
    Frames(1);
    EXPECT_FALSE(bullet->GetGameObject()->ActiveInHierarchy());
}

TEST_F(BossBulletTest, ASpawnEventBeforeAnyCastMakesTheClockDueAtOnce) {
    // No hit event was ever taken by this copy: the clock is due at once, with an error, not a read of nothing.
    RecordingBullet* bullet = Bullet(PhaseOf({}, 10.0f, 0), "Empty");
    engine::LogCapture log;
    bullet->StartSkill(enemy);
    bullet->EventCheckSpawnBullet();
    EXPECT_LE(bullet->mDurationCheckHitted, static_cast<float>(engine::Time::GetTime()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    Frames(2);
    EXPECT_TRUE(bullet->casts.empty()) << "a phase without hit events casts nothing";
    EXPECT_FALSE(bullet->mCanHitted);
}

TEST_F(BossBulletTest, TheBossesBulletMoveStartsItsPooledBullet) {
    // The generated bullet template, spawned the way the combo step does.
    BaseSkill* skill = enemy->SpawnSkillFromPool("Boss_Hit_03");
    ASSERT_NE(skill, nullptr);
    ASSERT_NE(dynamic_cast<Boss_Hit_03*>(skill), nullptr);
    skill->StartSkill(enemy);
    EXPECT_TRUE(skill->IsRunning());
    ASSERT_TRUE(Until([&] { return !skill->GetGameObject()->ActiveInHierarchy(); }, 400));
}

TEST_F(BossBulletTest, TheKitReportNamesTheBulletByItsTemplateAndCountsAReusedObjectOnce) {
    // A bullet fired from a combo step takes the owner's ultimate as its pool name; the report must not list
    // the boss's bullets under that ultimate, nor count one pooled object once per start.
    SkillReport::Enable(true);
    SkillReport::NameFighter(enemy, "Boss");
    BaseSkill* skill = enemy->SpawnSkillFromPool("Boss_Hit_03");
    ASSERT_NE(skill, nullptr);
    enemy->ChangeState(enemy->AtkComboStep(0), true);
    skill->StartSkill(enemy);
    skill->StartSkill(enemy); // the same object again, as the pool hands it out
    const auto& moves = SkillReport::Moves().at("Boss");
    ASSERT_EQ(moves.count("Boss_Hit_03"), 1u) << "listed under " << moves.begin()->first;
    EXPECT_EQ(moves.at("Boss_Hit_03").starts, 2);
    EXPECT_EQ(moves.size(), 1u);
    // Still flying a second after a knock-out: one object left over.
    SkillReport::Sample(player, enemy, true);
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        SkillReport::Sample(player, enemy, true);
    }
    ASSERT_TRUE(skill->IsRunning());
    EXPECT_EQ(SkillReport::LeftAfterKnockOut(), 1);
}

} // namespace
} // namespace skilltest
