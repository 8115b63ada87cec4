// Every hero of the roster: each of its combo steps strikes an idle opponent that it touches, and misses one
// 3 units away. A bullet move fires its bullet instead (the stand-in bullet strikes nothing yet).
#include "fight/FightTestEnv.h"

#include "data/tables/ConfigCharacters.h"
#include "engine/data/Resources.h"
#include "skills/BaseSkill.h"

namespace fighttest {
namespace {

std::vector<std::string> Heroes() {
    // The roster as the content lists it (read once; every test loads the same tables).
    std::vector<std::string> keys;
    auto json = engine::Resources::LoadJson("DataTable/ConfigCharacters");
    if (json && json->contains("characters"))
        for (const auto& c : (*json)["characters"]) keys.push_back(c.value("mappingName", ""));
    return keys;
}

class RosterComboTest : public FightTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Resets both fighters at the given distance, the opponent idle and whole; enters step i.
    void Strike(int i, float distance) {
        enemy->ChangeState(enemy->idleState.get(), true);
        player->ChangeState(player->idleState.get(), true);
        enemy->SetHP(enemy->maxHP);
        for (BaseCharacter* f : {player, enemy}) f->physicHandler->StopHorizontal();
        player->Trans().SetPosition(glm::vec3(-0.5f * distance, 0.0f, 0.0f));
        enemy->Trans().SetPosition(glm::vec3(0.5f * distance, 0.0f, 0.0f));
        Frames(2);
        player->ChangeState(player->AtkComboStep(i), false);
    }
    void RunStep(int i) {
        CharacterAtkComboState* step = player->AtkComboStep(i);
        for (int f = 0; f < 240 && player->currentState == step; ++f) Frames(1);
        ASSERT_NE(player->currentState, step) << "the step never ended";
    }
};

TEST_P(RosterComboTest, EveryStepLandsAtTouchAndMissesAtThreeUnits) {
    const std::string hero = GetParam();
    Fight(hero, "Talvok", -2.0f, 2.0f);
    Release();
    ASSERT_FALSE(player->atkComboState.empty());
    for (int i = 0; i < static_cast<int>(player->atkComboState.size()); ++i) {
        const bool bullet = dynamic_cast<const ConfigHitDataBullet*>(player->AtkComboStep(i)->Config()) != nullptr;
        Strike(i, 0.8f);
        ASSERT_TRUE(player->isHitOpponent()) << hero << " step " << i + 1 << " does not start touching";
        const int before = player->counterHitOpponent;
        RunStep(i);
        if (bullet) {
            // The step's own box does not strike: its bullet does, once.
            EXPECT_EQ(player->counterHitOpponent, before + 1) << hero << " step " << i + 1;
            continue;
        }
        EXPECT_EQ(player->counterHitOpponent, before + 1) << hero << " step " << i + 1 << " at touch";
        EXPECT_LT(enemy->HP(), enemy->maxHP) << hero << " step " << i + 1;

        Strike(i, 3.0f);
        const int missedFrom = player->counterHitOpponent;
        RunStep(i);
        EXPECT_EQ(player->counterHitOpponent, missedFrom) << hero << " step " << i + 1 << " at 3 units";
        EXPECT_EQ(enemy->HP(), enemy->maxHP) << hero << " step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Roster, RosterComboTest, ::testing::ValuesIn(Heroes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace fighttest
