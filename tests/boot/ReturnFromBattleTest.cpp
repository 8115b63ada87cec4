#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StartupTestEnv.h"
#include "boot/FlashScreenPopup.h"
#include "boot/ReturnFromBattle.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "economy/DailyRewardManager.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "fight/BattleManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/popups/BlackPopup.h"
#include "fight/BattleMenu.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/TrackingManager.h"
#include "skills/BaseCutSceneBoss.h"
#include "support/CaseNames.h"

using namespace startuptest;
using KFramework::CanvasManager;
using KFramework::eUILayer;

namespace {

using kftest::operator<<; // cases print as their names

// Stands in for a screen whose own issue is not built: it only opens and closes.
class FakeScreen : public KFramework::BaseUIMenu {};

// A battle whose unload finishes when the test says so.
class ScriptedBattle : public BattleManager {
public:
    engine::TaskCompletionSource<void> unload;
    int unloads = 0;
    engine::Task<void> UnloadBattle() override {
        ++unloads;
        return unload.GetTask();
    }
};

// A death cinematic that notes whether the level end was already reported when it was ended.
class ScriptedCutScene : public BaseCutSceneBoss {
public:
    std::function<bool()> reported;
    bool ended = false;
    bool reportedBeforeEnd = false;
    void EndCutScene() override {
        ended = true;
        reportedBeforeEnd = reported();
    }
};

class ReturnFromBattleTest : public BootTest {
protected:
    // The boot has to be past the launch screen before battle state is replaced, so every test
    // begins from a running game. The default tracking state is enough, since the level end only
    // needs some state to be present.
    void SetUp() override {
        BootTest::SetUp();
        ASSERT_TRUE(RunOfflinePastLaunchScreen());
        // Every battle here has an opponent, so leaving it reports the level end.
        GameTracking::BattleState = [] { return std::optional<BattleTrackingState>(BattleTrackingState{}); };
    }
    // The results of the level-end events the cloud received.
    static std::vector<std::string> LevelEnds() {
        auto& cloud = dynamic_cast<engine::ScriptedCloudServices&>(engine::PlatformServices::GetCloud());
        std::vector<std::string> results;
        for (const auto& e : cloud.events)
            if (e.name == "level_end") results.push_back(std::get<std::string>(e.Find("result")->value));
        return results;
    }
    // Files a stand-in screen under the identifier so a push opens it.
    void CacheFake(const std::string& id, eUILayer layer) {
        engine::GameObject* obj = engine::GameObject::Create(id);
        obj->AddComponent<engine::ui::RectTransform>();
        auto* screen = obj->AddComponent<FakeScreen>();
        screen->_UILayer = layer;
        screen->UIIdentifier = id;
        CanvasManager::AddUIToCache(screen);
    }
    // The hub replaced by the battle screen, as a battle looks.
    ScriptedBattle* EnterBattle() {
        CacheFake(GlobalInfo::UIBattleMenu, eUILayer::Menu);
        CacheFake(GlobalInfo::UIWinPopup, eUILayer::Popup);
        CacheFake(GlobalInfo::UILosePopup, eUILayer::Popup);
        CacheFake(GlobalInfo::UIPausePopup, eUILayer::Popup);
        CacheFake(GlobalInfo::UIBattlePassMenu, eUILayer::Menu);
        CanvasManager::PopAllLayer(eUILayer::Menu);
        CanvasManager::Push(GlobalInfo::UIBattleMenu);
        battleObject = engine::GameObject::Create("Battle");
        return battleObject->AddComponent<ScriptedBattle>();
    }
    bool RunUntilBack(const std::string& menu, int maxFrames = 120) {
        return engine->RunUntil(
            [&] {
                // Seeing the menu is not enough, because it is opened while the black popup still
                // covers it. The return counts as finished once that popup is gone too.
                return CanvasManager::IsSpecificUIShown(menu) && !CanvasManager::IsSpecificUIShown(GlobalInfo::UIBlackPopup);
            },
            maxFrames);
    }
    engine::GameObject* battleObject = nullptr;
};

// The first list holds screens that were shown and closed again, the second those still open when
// leaving. The result must follow from the second list alone.
struct ResultCase {
    const char* name;
    std::vector<std::string> openedThenClosed;
    std::vector<std::string> open;
    const char* result;
};

class ReturnResultTest : public ReturnFromBattleTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ReturnResultTest, ReportsHowTheBattleEndedAndGoesBackToTheHub) {
    const ResultCase& c = GetParam();
    ScriptedBattle* battle = EnterBattle();
    for (const std::string& id : c.openedThenClosed) {
        CanvasManager::Push(id);
        CanvasManager::Pop(id);
    }
    for (const std::string& id : c.open) CanvasManager::Push(id);
    // These values are set to the opposite of what a finished return should leave behind, so each
    // check at the end proves a reset and not a lucky start value.
    GlobalInfo::canShowBigBoss = true;
    GlobalInfo::characterPartsSaveTrial = std::make_shared<CharacterPartsSave>();
    GlobalInfo::canShowReplay = false;
    GameManager::canShowRatePopup = false;
    DailyRewardManager::I()->SetStatusBooster(1);

    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
    // The call only starts the sequence. Nothing may be reported in the same frame, since the fade
    // comes first.
    EXPECT_TRUE(LevelEnds().empty()) << "returns at once, before the fade";
    ASSERT_TRUE(engine->RunUntil([&] { return battle->unloads == 1; }, 60));
    // The unload has begun but is not finished, so this shows that the level end is reported
    // without waiting for it.
    EXPECT_EQ(LevelEnds(), std::vector<std::string>{c.result}) << c.name;
    battle->unload.SetResult();
    ASSERT_TRUE(RunUntilBack(GlobalInfo::UIEditHeroMenu)) << c.name;

    // A count of one shows that the battle screen was replaced and not just covered by the hub.
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Menu), 1);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(GlobalInfo::UIBattleMenu), nullptr);
    EXPECT_FALSE(GlobalInfo::canShowBigBoss);
    EXPECT_EQ(GlobalInfo::characterPartsSaveTrial, nullptr);
    EXPECT_TRUE(GlobalInfo::canShowReplay);
    EXPECT_TRUE(GameManager::canShowRatePopup);
    EXPECT_FALSE(DailyRewardManager::I()->GetStatusBooster(1));
    EXPECT_TRUE(TrackingManager::I()->HasRequestedATT());
}

// With neither a win nor a lose screen open the result is exit, which covers both the pause screen
// and no popup at all. In the fourth case a closed lose screen comes before an open win screen,
// and the answer must be win.
INSTANTIATE_TEST_SUITE_P(
    Return, ReturnResultTest,
    ::testing::Values(ResultCase{"pause screen's home button", {}, {GlobalInfo::UIPausePopup}, "exit"},
                      ResultCase{"win screen", {}, {GlobalInfo::UIWinPopup}, "win"},
                      ResultCase{"lose screen", {}, {GlobalInfo::UILosePopup}, "lose"},
                      ResultCase{"win after a lose screen was closed", {GlobalInfo::UILosePopup}, {GlobalInfo::UIWinPopup}, "win"},
                      ResultCase{"nothing open", {}, {}, "exit"}),
                         kftest::CaseName());

TEST_F(ReturnFromBattleTest, WaitsForTheUnloadBeforeOpeningTheMenu) {
    ScriptedBattle* battle = EnterBattle();
    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
    ASSERT_TRUE(engine->RunUntil([&] { return battle->unloads == 1; }, 60));
    // Half a minute is not needed here: 30 frames with the unload still pending are enough to show
    // that the sequence really waits. The old screen must stay up during that time.
    engine->RunFrames(30);
    EXPECT_NE(CanvasManager::IsSpecificUIShown(GlobalInfo::UIBattleMenu), nullptr);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(GlobalInfo::UIEditHeroMenu), nullptr);
    battle->unload.SetResult();
    EXPECT_TRUE(RunUntilBack(GlobalInfo::UIEditHeroMenu, 60));
}

TEST_F(ReturnFromBattleTest, ASecondCallWhileOneRunsIsIgnored) {
    ScriptedBattle* battle = EnterBattle();
    CanvasManager::Push(GlobalInfo::UILosePopup);
    int hubPushes = 0;
    // Counts how often the hub is pushed, as a second push might otherwise go unnoticed once the
    // stack has settled. The menu can be null, so it is tested before its identifier is read.
    CanvasManager::EventOnMenuPushed = [&](KFramework::BaseUIMenu* menu) {
        if (menu && menu->UIIdentifier == GlobalInfo::UIEditHeroMenu) ++hubPushes;
    };
    engine::LogCapture log;
    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu); // the same frame
    ASSERT_TRUE(engine->RunUntil([&] { return battle->unloads == 1; }, 60));
    // Asks for a different menu than the first call. Its absence at the end shows that the late
    // request is dropped, not queued or swapped in.
    GlobalInfo::ChangeScence(GlobalInfo::UIBattlePassMenu); // during the unload
    battle->unload.SetResult();
    ASSERT_TRUE(RunUntilBack(GlobalInfo::UIEditHeroMenu));
    // Gives a wrongly accepted second call time to show itself before the counts are checked.
    engine->RunFrames(30);
    EXPECT_EQ(battle->unloads, 1);
    EXPECT_EQ(hubPushes, 1);
    EXPECT_EQ(LevelEnds().size(), 1u);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(GlobalInfo::UIBattlePassMenu), nullptr);
    EXPECT_TRUE(log.Contains("already leaving the battle"));

    // Once it is done, the next battle can leave again.
    battle = EnterBattle();
    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
    ASSERT_TRUE(engine->RunUntil([&] { return battle->unloads == 1; }, 60));
    // The handler captures a local variable by reference, so it must not stay registered after the
    // test body ends.
    CanvasManager::EventOnMenuPushed = nullptr;
}

TEST_F(ReturnFromBattleTest, WithoutALoadedBattleItStillReturns) {
    EnterBattle();
    // Destroyed at once and not at the end of the frame, so the call on the next lines already
    // finds no battle. The return has to skip the unload and still reach the hub.
    engine->DestroyImmediate(battleObject);
    engine::LogCapture log;
    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
    EXPECT_TRUE(RunUntilBack(GlobalInfo::UIEditHeroMenu));
    EXPECT_TRUE(log.Contains("no battle is loaded"));
}

struct CutSceneCase {
    const char* name;
    bool bigBoss;
    bool won;
    bool ends;
};

class ReturnCutSceneTest : public ReturnFromBattleTest, public ::testing::WithParamInterface<CutSceneCase> {};

// The unload is left pending: by the time it starts, both the cinematic and the report have had
// their turn. Only a big boss battle that was won may end the cinematic; losing it or winning an
// ordinary one must leave it alone.
TEST_P(ReturnCutSceneTest, EndsTheDeathCinematicOfAWonBigBossBattleFirst) {
    const CutSceneCase& c = GetParam();
    ScriptedBattle* battle = EnterBattle();
    auto* cut = engine::GameObject::Create("Death")->AddComponent<ScriptedCutScene>();
    cut->reported = [] { return !LevelEnds().empty(); };
    BattleMenu::baseCutSceneBossDeath = cut;
    GlobalInfo::canShowBigBoss = c.bigBoss;
    CanvasManager::Push(c.won ? GlobalInfo::UIWinPopup : GlobalInfo::UILosePopup);
    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
    ASSERT_TRUE(engine->RunUntil([&] { return battle->unloads == 1; }, 60));
    EXPECT_EQ(cut->ended, c.ends) << c.name;
    // Ending the cinematic has to come before the level-end report. Where it is not ended the flag
    // keeps its initial false, so this check carries weight in the won big boss case only.
    EXPECT_FALSE(cut->reportedBeforeEnd) << c.name;
    EXPECT_EQ(LevelEnds().size(), 1u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Return, ReturnCutSceneTest,
                         ::testing::Values(CutSceneCase{"big boss won", true, true, true},
                                           CutSceneCase{"big boss lost", true, false, false},
                                           CutSceneCase{"ordinary battle won", false, true, false}),
                         kftest::CaseName());

struct TargetCase {
    const char* name;
    // Held by reference, so it must be bound to a string that outlives the cases, as the
    // GlobalInfo identifiers do.
    const std::string& menu;
    int stepTutorialEditHero;
    bool battlePassCheck;
    bool tutorialCheck;
};

class ReturnTargetTest : public ReturnFromBattleTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ReturnTargetTest, ReArmsTheRightTutorialCheck) {
    const TargetCase& c = GetParam();
    ScriptedBattle* battle = EnterBattle();
    // Finished in advance, so the sequence finds a completed task and goes on without the test
    // stepping in.
    battle->unload.SetResult();
    GameData::I()->SetStepTutorialEditHero(c.stepTutorialEditHero);
    // Starts at the opposite of the expected value. A return to the battle pass must switch it on,
    // and a return to the hub must switch it off.
    GlobalInfo::canCheckTutorialMenuInBattlePassMenu = !c.battlePassCheck;
    engine::LogCapture log;
    GlobalInfo::ChangeScence(c.menu);
    ASSERT_TRUE(RunUntilBack(c.menu)) << c.name;
    EXPECT_EQ(GlobalInfo::canCheckTutorialMenuInBattlePassMenu, c.battlePassCheck) << c.name;
    EXPECT_EQ(log.Contains(kTutorialLine), c.tutorialCheck) << c.name;
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Menu), 1) << c.name;
}

// The battle pass arms its own check and leaves the hub's tutorial line out of the log. In the hub
// steps 0 and 3 bring that line, while step 1 does not.
INSTANTIATE_TEST_SUITE_P(Return, ReturnTargetTest,
                         ::testing::Values(TargetCase{"battle pass", GlobalInfo::UIBattlePassMenu, 0, true, false},
                                           TargetCase{"hub", GlobalInfo::UIEditHeroMenu, 0, false, true},
                                           TargetCase{"hub at tutorial step 1", GlobalInfo::UIEditHeroMenu, 1, false, false},
                                           TargetCase{"hub at tutorial step 3", GlobalInfo::UIEditHeroMenu, 3, false, true}),
                         kftest::CaseName());

TEST_F(ReturnFromBattleTest, ABlackPopupThatIsNotOneStopsAtOnce) {
    ScriptedBattle* battle = EnterBattle();
    // Puts a plain screen under the black popup's identifier, so the push succeeds but yields the
    // wrong type.
    CacheFake(GlobalInfo::UIBlackPopup, eUILayer::AlwaysOnTop);
    GlobalInfo::canShowBigBoss = true;
    engine::LogCapture log;
    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
    engine->RunFrames(60);
    EXPECT_TRUE(log.Contains("is not a black popup"));
    // Stopping here means that nothing has been touched: no unload, no report, the big boss flag
    // still set and the battle screen still open.
    EXPECT_EQ(battle->unloads, 0);
    EXPECT_TRUE(GlobalInfo::canShowBigBoss);
    EXPECT_TRUE(LevelEnds().empty());
    EXPECT_NE(CanvasManager::IsSpecificUIShown(GlobalInfo::UIBattleMenu), nullptr);
}

} // namespace
