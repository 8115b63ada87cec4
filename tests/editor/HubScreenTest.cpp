/*
 * Checks what the hub shows for a given save and what its buttons do. The usual path is to set the
 * story progress and flags, reopen the hub so that it works out its buttons again, and read which
 * of them are shown. For the buttons, recording screens take the place of the real popups, so a
 * test can close them itself and see the hub become usable again. Other tests cover the first run,
 * a popup that throws while opening, and what the hub resets when it is left. Flags in GlobalInfo
 * and in the save must be set before the reopening to count.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "HubTestEnv.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/Log.h"
#include "support/CaseNames.h"

using namespace hubtest;

namespace {

using kftest::operator<<;

using HubScreenTest = HubTest;

TEST_F(HubScreenTest, TheFirstRunWearsTheDefaultHeroAndMayPickTheFourTutorialParts) {
    ASSERT_EQ(data->GetMatchCount(), 0);
    ASSERT_EQ(data->stepTutorialEditHero(), 0);
    EXPECT_TRUE(hub->isTutorialPart);
    const auto& ids = data->CurrentCharacter()->partsId;
    // The comparison runs over the length of the worn build, six slots, so the default hero must
    // list at least as many parts.
    EXPECT_TRUE(std::equal(ids.begin(), ids.end(), GlobalInfo::charDefault.begin()));
    for (int id : GlobalInfo::charTutorial) EXPECT_TRUE(data->GetPartUnlockSave(id)->unlocked) << id;
    EXPECT_FALSE(hub->_isAwakeShowPopup);
    // The opening of a first run is not counted. The counter starts to move with a played save, as
    // the next test shows.
    EXPECT_EQ(hub->counterOpenIAPPopup, 0);
    // The launch screen hands over to a hub that is shown; its FIGHT can be pressed.
    EXPECT_TRUE(hub->buttonFight->interactable);
}

TEST_F(HubScreenTest, APlayedSaveCountsEveryOpeningAndKeepsItsBuild) {
    Played(4);
    data->CurrentCharacter()->partsId = {0, 1, 2, 3, 4, 5};
    // Read just before the reopening, so that the difference of one belongs to that single
    // opening.
    const int before = hub->counterOpenIAPPopup;
    Reopen();
    EXPECT_FALSE(hub->isTutorialPart);
    EXPECT_EQ(hub->counterOpenIAPPopup, before + 1);
    EXPECT_EQ(data->CurrentCharacter()->partsId, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(GlobalInfo::gameDifficult, data->GetDifficulty(GameMode::STORY));
}

// One story progress and the buttons expected to be shown at it.
struct GateCase {
    const char* name;
    int progress;
    bool dailyReward, shop, dailyTask;
};

class HubGateTest : public HubTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(HubGateTest, ButtonsShowFromTheirStoryLevel) {
    const GateCase& c = GetParam();
    Played(c.progress);
    // Switched on for every row, so that the shop depends on the level alone here. The flag has a
    // test of its own below.
    GlobalInfo::canShowButtonShop = true;
    Reopen();
    EXPECT_EQ(Shown(hub->buttonDailyReward), c.dailyReward);
    EXPECT_EQ(Shown(hub->buttonShop), c.shop);
    EXPECT_EQ(Shown(hub->buttonDailyTask), c.dailyTask);
    EXPECT_EQ(GlobalInfo::canEnableDailyTask, c.dailyTask);
    EXPECT_FALSE(Shown(hub->buttonRemoveAds));
}

// The rows stand on both sides of each threshold: 6 and 7 for the daily reward, 11 and 12 for the
// shop, 13 and 14 for the daily tasks. A gate that moves by one level fails one of them.
INSTANTIATE_TEST_SUITE_P(Levels, HubGateTest,
                         ::testing::Values(GateCase{"Progress6", 6, false, false, false},
                                           GateCase{"Progress7", 7, true, false, false},
                                           GateCase{"Progress11", 11, true, false, false},
                                           GateCase{"Progress12", 12, true, true, false},
                                           GateCase{"Progress13", 13, true, true, false},
                                           GateCase{"Progress14", 14, true, true, true}),
                         kftest::CaseName());

TEST_F(HubScreenTest, TheShopNeedsItsFlagBesideTheLevel) {
    // Progress 20 is well past the 12 at which the shop opens, so only the missing flag can hide
    // the button.
    Played(20);
    GlobalInfo::canShowButtonShop = false;
    Reopen();
    EXPECT_FALSE(Shown(hub->buttonShop));
}

TEST_F(HubScreenTest, TheDailyRewardButtonGoesWhenItsPopupClosesAfterAClaim) {
    Played(7);
    Reopen();
    ASSERT_TRUE(Shown(hub->buttonDailyReward));
    RecordingScreen* popup = Fake(GlobalInfo::UIDailyRewardPopup);
    hub->buttonDailyReward->Press();
    ASSERT_EQ(Open(GlobalInfo::UIDailyRewardPopup), popup);
    EXPECT_TRUE(hub->_goToOtherMenu);
    DailyRewardManager* daily = DailyRewardManager::I();
    // The recording popup grants nothing, so the claim is written straight to the manager while
    // the popup is open. The hub is expected to notice it when the popup closes.
    daily->AddStatusClaimDailyReward(DailyRewardManager::DailyRewardCount());
    daily->SetStatusClaimDailyReward(daily->indexClaimDailyReward());
    popup->Close();
    EXPECT_FALSE(Shown(hub->buttonDailyReward));
    EXPECT_FALSE(hub->_goToOtherMenu);
}

// The levels left are text because they are compared with the parameter given to the label. The
// bar width is checked only when the boss is not ready, as the bar is hidden otherwise.
struct BigBossCase {
    const char* name;
    bool firstBossCycle;
    int counter;
    std::string levelsLeft;
    bool ready;
    float barWidth;
};

class HubBigBossTest : public HubTest, public ::testing::WithParamInterface<BigBossCase> {};

TEST_P(HubBigBossTest, TheEntryCountsTheLevelsLeftInTheCycle) {
    const BigBossCase& c = GetParam();
    Played(20);
    data->SetEnableEventBigBoss(true);
    data->SetCanFightBigBoss(true);
    data->SetCanShowFirstBoss(c.firstBossCycle);
    data->SetLevelCounterBigBoss(c.counter);
    // Starts as false so that the true expected further down proves that opening the hub switched
    // the counting on. In the same way canShowBigBoss starts as true and must come out false.
    data->SetCanCounterLevelBigBoss(false);
    GlobalInfo::canShowBigBoss = true;
    Reopen();
    ASSERT_TRUE(Shown(hub->holderGoToBigBoss));
    EXPECT_FALSE(GlobalInfo::canShowBigBoss);
    EXPECT_EQ(GlobalInfo::currentBigBoss, nullptr);
    const auto& params = hub->textLevelsLeft->Parameters();
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], (std::pair<std::string, std::string>{"value", c.levelsLeft}));
    EXPECT_EQ(Shown(hub->imgReadyBG), c.ready);
    EXPECT_EQ(Shown(hub->imgProgressBigBossBG), !c.ready);
    if (!c.ready) {
        EXPECT_NEAR(engine::ui::RectTransform::Of(hub->imgProgressBigBoss->GetGameObject())->LocalRect().width, c.barWidth, 1e-3);
        EXPECT_TRUE(data->canCounterLevelBigBoss());
    }
    EXPECT_EQ(hub->imgBigBoss->sprite, "bigboss_hub_murktitan");
}

// Seven of the first cycle leaves 10 - 7 = 3 levels, and its bar is filled to 2/5 of 177, which is
// 70.8. With the cycle done the ready picture replaces the bar, so its width of 0 is not looked
// at, and the label's parameter is 10 again, not 0.
INSTANTIATE_TEST_SUITE_P(Counters, HubBigBossTest,
                         ::testing::Values(BigBossCase{"NoneYet", false, 0, "10", false, 0.0f},
                                           BigBossCase{"CycleDone", false, 10, "10", true, 0.0f},
                                           BigBossCase{"SevenOfTheFirstCycle", true, 7, "3", false, 2.0f / 5.0f * 177.0f}),
                         kftest::CaseName());

TEST_F(HubScreenTest, TheBigBossEntryIsHiddenWithoutAPendingFight) {
    Played(20);
    data->SetEnableEventBigBoss(true);
    // The event itself is on, so the entry is hidden only because no fight is pending.
    data->SetCanFightBigBoss(false);
    Reopen();
    EXPECT_FALSE(Shown(hub->holderGoToBigBoss));
}

TEST_F(HubScreenTest, ABigBossWithoutAHubPictureShowsNoneAndSaysSo) {
    Played(20);
    data->SetEnableEventBigBoss(true);
    data->SetCanFightBigBoss(true);
    ConfigDataManager::configBigBossInfo->listSpirteBigBossEditHero.clear();
    // The capture has to exist before the hub reopens, since the message is logged during the
    // opening.
    engine::LogCapture log;
    Reopen();
    EXPECT_EQ(hub->imgBigBoss->sprite, "");
    EXPECT_TRUE(log.Contains("has no hub picture"));
}

TEST_F(HubScreenTest, TheFightGiftReplacesFightOnlyWhenItsLevelHasOneAndItIsOn) {
    struct Case {
        int progress;
        bool giftOn, offered;
    } cases[] = {{2, true, true}, {2, false, false}, {3, true, false}, {5, true, true}};
    // Progress 2 and 5 lead to levels with a gift and progress 3 to one without. The second row
    // has the gift's level but the switch off. In each row exactly one of the two groups, offer or
    // fight, may be shown.
    for (const Case& c : cases) {
        Played(c.progress);
        data->SetCanShowFightGift(c.giftOn);
        Reopen();
        EXPECT_EQ(Shown(hub->groupOffer), c.offered) << c.progress << " " << c.giftOn;
        EXPECT_EQ(Shown(hub->groupFight), !c.offered) << c.progress << " " << c.giftOn;
        // Looked at right after the opening, when No Thanks must still be hidden even if a gift is
        // offered.
        EXPECT_FALSE(Shown(hub->buttonNoThanks));
        if (c.offered) {
            // No Thanks comes a moment later.
            engine->RunFrames(static_cast<int>(GlobalInfo::DurationToShowNoThanks * 60) + 5);
            EXPECT_TRUE(Shown(hub->buttonNoThanks));
        }
    }
}

// The button is given as a pointer to a member because the table of cases is built before a hub
// exists. The test applies it to the hub of its own run.
struct ButtonCase {
    const char* name;
    engine::Ref<engine::ui::Button> EditHeroMenu::*button;
    std::string identifier;
};

class HubButtonTest : public HubTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(HubButtonTest, PushesItsScreenWithACloseActionThatReturnsToTheHub) {
    Played(20);
    data->SetEnableEventBigBoss(true);
    data->SetCanFightBigBoss(true);
    GlobalInfo::canShowButtonShop = true;
    Reopen();
    RecordingScreen* screen = Fake(GetParam().identifier);
    engine::ui::Button* button = (hub->*GetParam().button).Get();
    ASSERT_NE(button, nullptr);
    // Shown by force, so that the case tests the press and not the conditions under which the
    // button appears.
    button->GetGameObject()->SetActive(true);
    button->Press();
    ASSERT_EQ(Open(GetParam().identifier), screen);
    EXPECT_TRUE(hub->_goToOtherMenu);
    // Closing the recording screen runs the close action the hub passed along with the push. That
    // action has to clear _goToOtherMenu, which the press had set.
    screen->Close();
    EXPECT_FALSE(hub->_goToOtherMenu);
}

INSTANTIATE_TEST_SUITE_P(Buttons, HubButtonTest,
                         ::testing::Values(ButtonCase{"Settings", &EditHeroMenu::buttonSetting, GlobalInfo::UISettingPopup},
                                           ButtonCase{"DailyReward", &EditHeroMenu::buttonDailyReward, GlobalInfo::UIDailyRewardPopup},
                                           ButtonCase{"DailyTask", &EditHeroMenu::buttonDailyTask, GlobalInfo::UIDailyTaskPopup},
                                           ButtonCase{"Shop", &EditHeroMenu::buttonShop, GlobalInfo::UIShopPopup},
                                           ButtonCase{"BigBoss", &EditHeroMenu::buttonGoToBigBoss, GlobalInfo::UIBigBossPopup}),
                         kftest::CaseName());

TEST_F(HubScreenTest, AScreenThatCannotOpenIsReportedAndTheHubIsUsableAtOnce) {
    Played(20);
    Reopen();
    // The daily task popup exists: a copy whose opening throws takes its place.
    if (KFramework::BaseUIMenu* real = KFramework::CanvasManager::GetMenu(GlobalInfo::UIDailyTaskPopup))
        engine->DestroyImmediate(real->GetGameObject());
    engine::GameObject* obj = engine::GameObject::Create(GlobalInfo::UIDailyTaskPopup);
    obj->AddComponent<engine::ui::RectTransform>();
    auto* broken = obj->AddComponent<ThrowingScreen>();
    broken->_UILayer = KFramework::eUILayer::Popup;
    broken->UIIdentifier = GlobalInfo::UIDailyTaskPopup;
    KFramework::CanvasManager::AddUIToCache(broken);
    engine::LogCapture log;
    hub->buttonDailyTask->GetGameObject()->SetActive(true);
    hub->buttonDailyTask->Press();
    EXPECT_TRUE(log.Contains("Popup/DailyTaskPopup cannot open"));
    // A screen that never opened will never run its close action, so the hub has to clear the flag
    // itself when the push fails. Otherwise it would go on as if another menu were open.
    EXPECT_FALSE(hub->_goToOtherMenu);
    EXPECT_EQ(KFramework::CanvasManager::GetCurrentMenuByLayer(KFramework::eUILayer::Menu), hub);
}

TEST_F(HubScreenTest, TheShopHidesThePlusSignWhileItIsOpen) {
    Played(20);
    GlobalInfo::canShowButtonShop = true;
    Reopen();
    RecordingScreen* shop = Fake(GlobalInfo::UIShopPopup);
    // The plus sign is also a way to the shop, so it goes while the shop is open and must return
    // with the close.
    hub->buttonShop->Press();
    EXPECT_FALSE(Shown(hub->buttonPlus));
    shop->Close();
    EXPECT_TRUE(Shown(hub->buttonPlus));
}

TEST_F(HubScreenTest, TheSoundSwitchShowsOrHidesTheHubsSounds) {
    data->SetSoundStatus(false);
    GameData::EventCheckSound.Invoke(false);
    EXPECT_FALSE(Shown(hub->parentSound));
    // The save still says that sound is off at this point, so it is the value sent with the event
    // that decides what is shown.
    GameData::EventCheckSound.Invoke(true);
    EXPECT_TRUE(Shown(hub->parentSound));
}

TEST_F(HubScreenTest, LeavingTheHubForgetsTheNewPartsAndTheTypeItOpensOn) {
    // Both are set to something other than their resting values, an empty list and Body, so that
    // the checks can tell whether leaving the hub really reset them.
    GlobalInfo::newPartId = {3, 4};
    GlobalInfo::showPartTypeInit = ePartType::Head;
    KFramework::CanvasManager::Pop(EditHeroMenu::Identifier);
    EXPECT_TRUE(GlobalInfo::newPartId.empty());
    EXPECT_EQ(GlobalInfo::showPartTypeInit, ePartType::Body);
    // And it no longer follows the chain's event.
    GameData::EventCheckStepShowPopup.Invoke(false, nullptr);
    // An empty handle shows that the event, sent after the hub was left, did not start the popup
    // chain.
    EXPECT_FALSE(hub->cR_CheckShowStepPopup);
}

} // namespace
