// Gale's kit: the skill's strike prop shows only on contact (a kit ended during the run never shows it); its
// "run" sound left playing is in DashKitsTest (RunSoundTest); the trail shows from the start of the run to the contact. The ultimate ended
// by the end check before its last hit leaves the opponent's layer as it was and puts it back all the same.
#include "skills/kits/KitFightTestEnv.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/Layers.h"
#include "skills/kits/Gale/GaleSkill.h"
#include "skills/kits/Gale/GaleUltimate.h"

namespace kitstest {
namespace {

class GaleKitTest : public KitFightTest {};

TEST_F(GaleKitTest, TheStrikePropShowsOnlyOnContactWhileTheTrailShowsOnlyDuringTheRun) {
    struct Case {
        const char* name;
        bool hitDuringRun;
    };
    for (const Case& c : {Case{"contact", false}, Case{"hit in the run", true}}) {
        Start("Gale", "Corvin", -3.0f, 2.0f);
        Freeze(enemy);
        GaleSkill* skill = UseSkill<GaleSkill>();
        ASSERT_NE(skill, nullptr);
        EXPECT_TRUE(skill->galeSkillData.Shown()) << c.name;
        EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf()) << c.name;
        if (c.hitDuringRun) {
            Frames(3);
            Struck(player);
            Frames(1);
            EXPECT_FALSE(Running(skill));
            EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf()) << "never shown";
            EXPECT_FALSE(skill->galeSkillData.Shown());
            continue;
        }
        ASSERT_TRUE(Until([&] { return skill->DashOver(); }, 120));
        EXPECT_TRUE(skill->mCurrentBullet->ActiveSelf());
        EXPECT_FALSE(skill->galeSkillData.Shown());
        EXPECT_GE(FramesUntilEnd(skill), 0);
        EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
        EXPECT_EQ(skill->mCurrentBullet->Parent(), skill->GetGameObject());
    }
}

TEST_F(GaleKitTest, AnUltimateEndedBeforeItsLastHitLeavesTheLayerAndPutsItBackAllTheSame) {
    Start("Gale", "Corvin", -0.6f, 0.6f);
    GaleUltimate* ult = UseUltimate<GaleUltimate>();
    ASSERT_NE(ult, nullptr);
    const int npc = engine::Layers::NameToLayer(GlobalInfo::nameTagOrLayerNPC);
    ASSERT_TRUE(Until([&] { return ult->mIndexHitted >= 1; }, 120));
    EXPECT_EQ(enemy->bodyTrans->Layer(), npc);
    enemy->bodyTrans->SetLayer(engine::Layers::NameToLayer(GlobalInfo::nameTagOrLayerPlayer)); // some other change
    Struck(player);
    Frames(1);
    EXPECT_FALSE(Running(ult));
    EXPECT_EQ(enemy->bodyTrans->Layer(), npc) << "put back by its side";
}

} // namespace
} // namespace kitstest
