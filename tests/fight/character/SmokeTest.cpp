/*
 * Runs two short fights through the shared fixture. One checks how the fighters stand and face
 * before and after the start, the other that a tapped attack lowers the enemy's health.
 */
#include "fight/FightTestEnv.h"

#include "fight/states/CharacterAtkComboState.h"

namespace fighttest {
namespace {

class SmokeTest : public FightTest {};

TEST_F(SmokeTest, TwoFightersStandIdleFacingEachOther) {
    engine::LogCapture log;
    Fight("Corvin", "Talvok");
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    // Checked ahead of Release, while the fight is still held.
    EXPECT_TRUE(player->isPause());
    Release();
    Frames(30);
    EXPECT_TRUE(player->isGround());
    EXPECT_TRUE(player->isFacingRight);
    EXPECT_FALSE(enemy->isFacingRight);
    EXPECT_GT(player->HP(), 0);
    for (auto& l : log.Lines()) std::printf("%d %s\n", (int)l.level, l.text.c_str());
}

TEST_F(SmokeTest, AttackLandsOnTheOpponent) {
    Fight("Corvin", "Talvok", -0.6f, 0.6f);
    Release();
    Frames(10);
    const int before = enemy->HP();
    Script().Tap("ATK");
    Frames(2);
    EXPECT_EQ(player->stateID(), StateID::AtkComboStateID);
    // Two frames suffice to enter the combo; the blow itself needs longer to land.
    Frames(60);
    EXPECT_LT(enemy->HP(), before);
}

} // namespace
} // namespace fighttest
