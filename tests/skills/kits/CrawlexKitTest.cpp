// Crawlex's kit: the volley's shared hit events, the clash effect of the skill's shots only, the items shown
// while it runs, the end once no shot is in flight after the release; the ultimate's second projectile at
// the hero's height, its landing, and the volley whose last shot clashes.
#include "skills/kits/KitFightTestEnv.h"
#include "skills/BaseEffect.h"
#include "skills/kits/Crawlex/CrawlexSkill.h"
#include "skills/kits/Crawlex/CrawlexUltimate.h"

namespace kitstest {
namespace {

class CrawlexKitTest : public KitFightTest {
protected:
    // The kit's casts meet only the other side's skills.
    static void OnlySkills(BaseSkill* kit) {
        kit->targetMask = 1u << static_cast<unsigned>(engine::Layers::NameToLayer("NPC-SKILL"));
    }
    // An enemy small skill of this radius at a point.
    engine::GameObject* EnemySkillAt(const glm::vec3& at, float radius = 1.0f) {
        engine::GameObject* o = engine::GameObject::Create("EnemySkill");
        o->SetTag("SMALL_SKILL");
        o->SetLayer(engine::Layers::NameToLayer("NPC-SKILL"));
        auto* circle = o->AddComponent<engine::CircleCollider2D>();
        circle->radius = radius;
        circle->isTrigger = true;
        o->GetTransform().SetPosition(at);
        return o;
    }
    // Effects shown now whose object's name starts with `prefix` (all when empty).
    int EffectsShown(const std::string& prefix = "") {
        int n = 0;
        for (BaseEffect* e : engine::Engine::Current()->FindObjectsOfType<BaseEffect>())
            n += e->GetGameObject()->ActiveInHierarchy() && e->GetGameObject()->Name().rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(CrawlexKitTest, TheVolleySharesItsHitEventsSoExtraShotsPassThrough) {
    Start("Crawlex", "Talvok", -1.0f, 1.0f);
    CrawlexSkill* skill = UseSkill<CrawlexSkill>();
    ASSERT_NE(skill, nullptr);
    skill->listAnimationInfo[0].arrayHitEvents.resize(1); // one hit event for three shots
    const int hp = enemy->HP();
    EXPECT_TRUE(player->characterItems->GetObjItem(0)->ActiveSelf()) << "items show while it runs";
    ASSERT_TRUE(Until([&] { return !Running(skill); }, 600));
    EXPECT_EQ(skill->mIndexHitted, 1);
    EXPECT_LT(enemy->HP(), hp);
    int passed = 0;
    for (const CrawlexSkillData& shot : skill->arrayProjectileData) passed += shot.propObject->GetTransform().Position().x > enemy->Trans().Position().x + 1.0f ? 1 : 0;
    EXPECT_EQ(passed, 2) << "two shots flew on past the opponent";
    EXPECT_FALSE(player->characterItems->GetObjItem(0)->ActiveSelf()) << "hidden again at the end";
}

TEST_F(CrawlexKitTest, OnlyTheSkillsShotsShowAnEffectWhenTheyClash) {
    struct Case {
        bool ultimate;
        int effects;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        Start("Crawlex", "Talvok", -1.0f, 4.0f);
        BaseKitSkill* kit = c.ultimate ? static_cast<BaseKitSkill*>(UseUltimate<CrawlexUltimate>())
                                       : static_cast<BaseKitSkill*>(UseSkill<CrawlexSkill>());
        ASSERT_NE(kit, nullptr);
        std::vector<CrawlexSkillData>& shots = c.ultimate ? dynamic_cast<CrawlexUltimate*>(kit)->arrayProjectileSkillData
                                                          : dynamic_cast<CrawlexSkill*>(kit)->arrayProjectileData;
        ASSERT_TRUE(Until([&] { return shots[0].InFlight(); }, 120));
        for (CrawlexSkillData& shot : shots) shot.propObject->SetTag("SMALL_SKILL");
        const int before = EffectsShown();
        EnemySkillAt(shots[0].propObject->GetTransform().Position(), 0.3f);
        ASSERT_TRUE(Until([&] { return !shots[0].canHitted; }, 5)) << c.ultimate;
        EXPECT_EQ(EffectsShown() - before, c.effects) << c.ultimate;
    }
}

TEST_F(CrawlexKitTest, AfterTheReleaseTheSkillEndsOnceNoShotFliesWhateverRemovedTheLast) {
    Start("Crawlex", "Talvok", -1.0f, 4.0f);
    CrawlexSkill* skill = UseSkill<CrawlexSkill>();
    ASSERT_NE(skill, nullptr);
    OnlySkills(skill);
    ASSERT_TRUE(Until([&] { return skill->Released(); }, 300));
    ASSERT_TRUE(Running(skill));
    // The shots still flying are removed one by one; the last goes to a clash.
    for (CrawlexSkillData& shot : skill->arrayProjectileData) shot.propObject->SetTag("SMALL_SKILL");
    CrawlexSkillData* last = nullptr;
    for (CrawlexSkillData& shot : skill->arrayProjectileData)
        if (shot.canHitted) last = &shot;
    ASSERT_NE(last, nullptr);
    for (CrawlexSkillData& shot : skill->arrayProjectileData)
        if (&shot != last) shot.Disarm();
    EnemySkillAt(last->propObject->GetTransform().Position(), 0.5f);
    ASSERT_TRUE(Until([&] { return !Running(skill); }, 5)) << "the clash removed the last shot in flight";
}

TEST_F(CrawlexKitTest, TheSecondProjectileFliesAtTheHerosHeightAndLandsWithItsEffect) {
    Start("Crawlex", "Talvok", -1.0f, 1.0f);
    CrawlexUltimate* ult = UseUltimate<CrawlexUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mIsHittedOpponent; }, 600)) << "the last shot struck";
    CrawlexUltimateData& second = ult->projectileUltimateData;
    // The opponent jumps: the second projectile still aims at (opponent x, hero y).
    enemy->Trans().SetPosition(enemy->Trans().Position() + glm::vec3(0.0f, 2.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return second.Shown(); }, 120));
    const glm::vec3 from = second.propObject->GetTransform().Position();
    const glm::vec3 heading = second.propObject->GetTransform().Right();
    const float along = (enemy->Trans().Position().x - from.x) / heading.x;
    EXPECT_NEAR(from.y + heading.y * along, player->Trans().Position().y, 0.05f);
    // Blind, it goes on down and lands.
    Blind(ult);
    ASSERT_EQ(EffectsShown("Crawlex_Landing"), 0);
    ASSERT_TRUE(Until([&] { return !second.Shown(); }, 300));
    EXPECT_FALSE(second.canHitted);
    EXPECT_LT(second.propObject->GetTransform().Position().y, 0.0f) << "gone below height 0";
    EXPECT_EQ(EffectsShown("Crawlex_Landing"), 1) << "the landing effect";
}

TEST_F(CrawlexKitTest, AnUltimateWhoseLastShotClashesEnds) {
    Start("Crawlex", "Talvok", -1.0f, 5.0f);
    CrawlexUltimate* ult = UseUltimate<CrawlexUltimate>();
    ASSERT_NE(ult, nullptr);
    OnlySkills(ult);
    for (CrawlexSkillData& shot : ult->arrayProjectileSkillData) shot.propObject->SetTag("SMALL_SKILL");
    CrawlexSkillData& last = ult->arrayProjectileSkillData.back();
    ASSERT_TRUE(Until([&] { return last.InFlight(); }, 120));
    EnemySkillAt(last.propObject->GetTransform().Position(), 0.5f);
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 5));
    EXPECT_FALSE(ult->mIsHittedOpponent);
    EXPECT_FALSE(PlayerBackdrop());
    EXPECT_NE(player->stateID(), StateID::UltimateStateID);
}

} // namespace
} // namespace kitstest
