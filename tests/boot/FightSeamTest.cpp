#include <gtest/gtest.h>

#include "StartupTestEnv.h"
#include "boot/GameManager.h"
#include "engine/core/Layers.h"
#include "engine/render/Texture2D.h"
#include "fight/FightServices.h"
#include "fight/rig/CaptureManager.h"

using namespace startuptest;

namespace {

class FightSeamTest : public BootTest {};

// The fight's view of the game manager is the game manager's own flags.
TEST_F(FightSeamTest, TheFightReadsAndWritesTheGameManagersFlags) {
    IFightGameManager& seam = FightServices::GameManager();
    seam.SetIsInBattle(true);
    EXPECT_TRUE(GameManager::isInBattle);
    GameManager::isInBattle = false;
    EXPECT_FALSE(seam.isInBattle());
    auto map = std::make_shared<ConfigMapItem>();
    map->id = 3;
    seam.SetCurrentMap(map);
    EXPECT_EQ(GameManager::currentMap, map);
    SpriteRef avatar{"Player"};
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    avatar.runtime = engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f);
    seam.SetInGameAvatar1(avatar);
    EXPECT_EQ(GameManager::InGameAvatar1.runtime, avatar.runtime) << "the avatar carries its picture";
    GameManager::ResetForTests();
    EXPECT_FALSE(seam.InGameAvatar1().runtime);
}

TEST_F(FightSeamTest, TheCaptureStageLivesWithTheGameAndRestsHidden) {
    engine->Tick();
    CaptureManager* capture = CaptureManager::I();
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->GetGameObject()->Parent(), root) << "kept across scene loads with the managers";
    EXPECT_FALSE(capture->content->ActiveSelf());
    EXPECT_EQ(engine::Layers::LayerToName(CaptureManager::CaptureLayer), "Capture");
}

} // namespace
