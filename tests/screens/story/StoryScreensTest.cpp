/*
 * Opens the level map, the big-boss popup and the difficulty popup through CanvasManager and
 * checks what they show and how often the opener's action runs. A test sets the saved values
 * first, because the screen fills itself from them as it opens, then pushes the screen with a
 * counting action and calls its button handlers directly. Hiding takes frames, so the engine has
 * to run before a closed screen can be checked. The counter belongs to the fixture and adds up
 * over several openings, so a test sets it back to 0 where it needs a new count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigUpLevelNpc.h"
#include "editor/HubTestEnv.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasManager.h"
#include "screens/settings/SettingPopup.h"
#include "screens/story/BigBossPopup.h"
#include "screens/story/DifficultPopup.h"
#include "screens/story/LevelMapModel.h"
#include "screens/story/LevelMapPopup.h"

using KFramework::CanvasManager;
using KFramework::InitParams;
using KFramework::UIAction;

namespace {

class StoryScreensTest : public hubtest::HubTest {
protected:
    template <class T> T* PushScreen(const std::string& id, UIAction action) {
        // The cast gives null when the pushed screen is not a T. ASSERT cannot stand here, because
        // it returns without a value, so checking the pointer is left to the caller.
        auto* screen = dynamic_cast<T*>(CanvasManager::Push(id, InitParams{action}));
        engine->RunFrames(20); // the opening transition
        return screen;
    }
    // Runs frames until the screen has closed (its hide transition is at most half a second).
    void RunClosed(const std::string& id) {
        // A failure here leaves only this helper, and the calling test goes on. The limit of 120
        // frames keeps a screen that never closes from hanging the run.
        ASSERT_TRUE(engine->RunUntil([&] { return !CanvasManager::IsSpecificUIShown(id); }, 120)) << id;
    }
    int actions = 0;
    UIAction Count() {
        // The action holds the fixture's pointer, so it must not run after the test has ended.
        return [this] { ++actions; };
    }
};

// ---- the level map ----

TEST_F(StoryScreensTest, LevelMapShowsThePageOfTheBeatenBossAndContinuesOnce) {
    data->SetIndexBigBoss(0); // the first boss has just fallen
    auto* map = PushScreen<LevelMapPopup>(LevelMapPopup::Identifier, Count());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->nodeBoss.size(), 5u);
    EXPECT_EQ(LevelMapPopup::lenthNodeBigBoss(), 5);
    EXPECT_EQ(map->GetStartIndexBigBoss(), 0);
    EXPECT_FALSE(map->groupProgress->ActiveSelf());
    EXPECT_TRUE(map->groupAllBoss->ActiveSelf());
    const size_t bosses = ConfigDataManager::configBigBossInfo->records.size();
    // The table may hold fewer bosses than the map has nodes, so the expected visibility follows
    // the table size.
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(map->nodeBoss[k]->GetGameObject()->ActiveSelf(), k < bosses) << k;
    // The beaten boss is greyed; the next one is current.
    EXPECT_TRUE(map->nodeBoss[0]->imgNode->IsGrayscale());
    EXPECT_TRUE(map->nodeBoss[0]->imgIcon->IsGrayscale());
    EXPECT_FALSE(map->nodeBoss[1]->imgNode->IsGrayscale());
    EXPECT_TRUE(map->nodeBoss[1]->anim->IsPlaying(LevelMap_BossItem::ClipCurrent));
    EXPECT_TRUE(map->nodeBoss[1]->markCurrent->ActiveSelf());
    EXPECT_TRUE(map->nodeBoss[2]->anim->IsPlaying(LevelMap_BossItem::ClipDefault));
    EXPECT_EQ(map->nodeBoss[1]->imgNode->sprite, "levelmap_node_cindercolossus");
    EXPECT_EQ(map->nodeBoss[1]->imgIcon->sprite, "bigboss_avatar_cindercolossus");

    // A tap and the back key during the hide: one close, one action.
    map->OnTapToContinue();
    map->HandleSafeChoice();
    RunClosed(LevelMapPopup::Identifier);
    // Gives a late second run of the action time to happen before the count is read.
    engine->RunFrames(30);
    EXPECT_EQ(actions, 1);
}

TEST_F(StoryScreensTest, LevelMapWithoutMapDataOrBossStillContinues) {
    data->SetIndexBigBoss(1);
    auto* map = PushScreen<LevelMapPopup>(LevelMapPopup::Identifier, Count());
    map->OnTapToContinue();
    RunClosed(LevelMapPopup::Identifier);
    // A boss the template has no map data for keeps the node's own picture, with a warning.
    map->listLevelMapData.erase(map->listLevelMapData.begin() + 1);
    // These edits are made on the closed screen and must still be there after the next push, so
    // the test relies on the same object being opened again. The known picture makes it visible
    // that the node's sprite was left alone.
    map->nodeBoss[1]->imgNode->SetSprite("levelmap_node_plain");
    // Has to exist before the push, because the warning is logged while the screen opens.
    engine::LogCapture log;
    map = PushScreen<LevelMapPopup>(LevelMapPopup::Identifier, Count());
    EXPECT_TRUE(map->nodeBoss[1]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(map->nodeBoss[1]->imgNode->sprite, "levelmap_node_plain");
    EXPECT_EQ(map->nodeBoss[1]->imgIcon->sprite, "bigboss_avatar_cindercolossus");
    EXPECT_TRUE(log.Contains("no map data for the big boss 'Cinder Colossus'"));
    map->OnTapToContinue();
    RunClosed(LevelMapPopup::Identifier);

    // A saved index past the table opens nothing and goes on with the fight's result.
    data->Data().indexBigBoss = 99;
    // The two openings above have already counted their own actions.
    actions = 0;
    // Pushed without the helper, since no screen is expected. No frame runs before the next check,
    // so the action must run inside Push itself.
    CanvasManager::Push(LevelMapPopup::Identifier, InitParams{Count()});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(LevelMapPopup::Identifier), nullptr);
    EXPECT_TRUE(log.Contains("is not in the big-boss table"));
}

// ---- the big-boss popup ----

TEST_F(StoryScreensTest, BigBossPopupCountsTheLevelsLeftThenOffersTheFight) {
    data->SetIndexBigBoss(0);
    data->SetCanShowFirstBoss(true);
    // The first boss takes 5 levels, so a counter of 3 leaves 2 and fills 3 / 5 = 0.6 of the bar's
    // width.
    data->SetLevelCounterBigBoss(3);
    auto* popup = PushScreen<BigBossPopup>(BigBossPopup::Identifier, Count());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->imgBigBoss->sprite, "bigboss_popup_murktitan");
    EXPECT_EQ(popup->textTitle->term, "BIGBOSS_MURKTITAN");
    EXPECT_EQ(popup->textLevelsLeft->Shown(), "2 levels left");
    EXPECT_NEAR(popup->imgProgressBigBoss->GetRectTransform()->sizeDelta.x, 0.6f * BigBossProgress::BarWidth, 0.01f);
    EXPECT_TRUE(popup->imgProgressBigBossBG->ActiveSelf());
    EXPECT_FALSE(popup->buttonFight->GetGameObject()->ActiveSelf());
    EXPECT_EQ(popup->textContent->Shown(), "Win 5 levels to face\nMURK TITAN");
    popup->OnClose();
    popup->OnClose(); // a second close while hiding
    RunClosed(BigBossPopup::Identifier);
    EXPECT_EQ(actions, 1) << "closing runs the opener's action once";

    // Ready: the fight button and no bar. Fighting leaves for the battle and runs no action.
    data->SetLevelCounterBigBoss(5);
    actions = 0;
    popup = PushScreen<BigBossPopup>(BigBossPopup::Identifier, Count());
    EXPECT_TRUE(popup->buttonFight->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(popup->imgProgressBigBossBG->ActiveSelf());
    EXPECT_FALSE(popup->textContent->GetGameObject()->ActiveSelf());
    popup->OnFight();
    popup->OnClose(); // ignored: the fight is under way
    RunClosed(BigBossPopup::Identifier);
    EXPECT_EQ(actions, 0);
    // The chosen boss is left in static fields, which outlast the popup and can still be read
    // after it has closed.
    EXPECT_TRUE(GlobalInfo::canShowBigBoss);
    ASSERT_NE(GlobalInfo::currentBigBoss, nullptr);
    EXPECT_EQ(GlobalInfo::currentBigBoss->nameBigBoss, "Murk Titan");
}

// ---- the difficulty ----

TEST_F(StoryScreensTest, DifficultyPopupSavesEveryTapAndConfirmOpensTheSettings) {
    data->SetCurrentGameMode(GameMode::STORY);
    data->SetDifficulty(GameMode::STORY, GameDifficult::MEDIUM);
    // Kept for comparison: the tap on HARD below must change the saved difficulty but not this
    // value.
    const float percent = data->percentUpNpc();
    auto* popup = PushScreen<DifficultPopup>(DifficultPopup::Identifier, Count());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ButtonDifficult.size(), 3u);
    // Reads the animator states anew on each call, in the order EASY, MEDIUM, HARD. Comparing all
    // three also shows that the earlier choice was released.
    auto selected = [&] {
        std::vector<std::string> states;
        for (const auto& item : popup->ButtonDifficult) states.push_back(item->animator->CurrentStateName());
        return states;
    };
    EXPECT_EQ(selected(), (std::vector<std::string>{"Normal", "Selected", "Normal"}));
    popup->ButtonDifficult[2]->OnClick();
    EXPECT_EQ(data->GetDifficulty(GameMode::STORY), GameDifficult::HARD);
    EXPECT_EQ(selected(), (std::vector<std::string>{"Normal", "Normal", "Selected"}));
    EXPECT_EQ(data->percentUpNpc(), percent) << "the popup leaves the opponents' strength alone";

    popup->OnConfirm();
    // The settings may take some frames to appear after the confirm, so the test waits for them
    // before it looks at either screen.
    ASSERT_TRUE(engine->RunUntil([] { return CanvasManager::IsSpecificUIShown(SettingPopup::Identifier) != nullptr; }, 120));
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(DifficultPopup::Identifier), nullptr);
    auto* settings = dynamic_cast<SettingPopup*>(CanvasManager::IsSpecificUIShown(SettingPopup::Identifier));
    std::vector<bool> outlines;
    for (const auto& b : settings->difficultyButtons) outlines.push_back(b->outline->ActiveSelf());
    EXPECT_EQ(outlines, (std::vector<bool>{false, false, true}));
    // Confirming passes the action on to the settings instead of running it, so the count must
    // still be 0 here.
    EXPECT_EQ(actions, 0);
    settings->OnClose();
    RunClosed(SettingPopup::Identifier);
    EXPECT_EQ(actions, 1) << "the hub's action runs when the settings close";

    // A settings button does retune the opponents: Common on EASY.
    settings = PushScreen<SettingPopup>(SettingPopup::Identifier, nullptr);
    settings->difficultyButtons[0]->OnClick();
    // The expected strength is read from the table, with the last entry of listRarities as its
    // key, so new numbers in the table need no change here.
    const auto* record = ConfigDataManager::configUpLevelNpc->Get(data->listRarities().back(), GameDifficult::EASY);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(data->percentUpNpc(), record->percentUpNpc);
    EXPECT_EQ(data->GetDifficulty(GameMode::STORY), GameDifficult::EASY);
}

} // namespace
