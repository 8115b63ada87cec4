/*
 * Checks that what the fight reaches through FightServices is the live game around it. Flags and
 * avatars written through the seam are read back from GameManager's statics and the other way
 * round, a rewarded-ad request runs through GameAds and returns as one of two callbacks, and the
 * capture stage is looked for under the boot root. The tests share the BootTest fixture and its
 * engine.
 */
#include <gtest/gtest.h>

#include "StartupTestEnv.h"
#include "boot/GameManager.h"
#include "engine/core/Layers.h"
#include "engine/render/Texture2D.h"
#include "fight/FightServices.h"
#include "fight/rig/CaptureManager.h"
#include "services/GameAds.h"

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
    // The local avatar still holds its sprite here, so an empty runtime shows that the seam reads
    // GameManager's value and keeps no copy.
    GameManager::ResetForTests();
    EXPECT_FALSE(seam.InGameAvatar1().runtime);
}

TEST_F(FightSeamTest, TheUltimateForAnAdGoesThroughTheAdsLayersRewardedFlow) {
    std::vector<std::string> asked;
    std::vector<GameAds::RewardedOutcome> outcomes = {GameAds::RewardedOutcome::Watched,
                                                      GameAds::RewardedOutcome::Closed};
    GameAds::SetRewardedScript([&](const std::string& location, const std::string& item) {
        asked.push_back(location + "|" + item);
        const GameAds::RewardedOutcome next = outcomes.front();
        // Answers are used up front to back, so the list must hold one for each pass of the loop
        // below; front() on an empty vector is undefined.
        outcomes.erase(outcomes.begin());
        return next;
    });
    int watched = 0;
    int missed = 0;
    for (int i = 0; i < 2; ++i)
        FightServices::Rewards().ShowRewardAds("Menu/BattleMenu", "Ultimate Ads", [&] { ++watched; }, [&] { ++missed; });
    // The script captures this test's locals by reference, so it is replaced before they go out of
    // scope.
    GameAds::SetRewardedScript({});
    EXPECT_EQ(asked, (std::vector<std::string>{"Menu/BattleMenu|Ultimate Ads", "Menu/BattleMenu|Ultimate Ads"}));
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(missed, 1);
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
