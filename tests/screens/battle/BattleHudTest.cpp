// The HUD panels and the skill buttons of the battle screen, driven by real fighters.
#include <gtest/gtest.h>

#include "data/tables/ConfigBigBossInfo.h"
#include "engine/data/Resources.h"
#include "screens/battle/BattleScreenCheck.h"
#include "screens/battle/InputNormalSkill.h"
#include "screens/battle/InputUltimate.h"
#include "screens/battle/InputUltimateAds.h"
#include "screens/battle/BattleScreenTestEnv.h"

using namespace battletest;

namespace {

// Checks what the battle HUD shows when a fighter's health, energy or hits change, and how
// BattleScreenCheck judges the screen's template. The fixture tests open a live fight, change a
// fighter directly and read the panels and buttons, either at once, where the screen must react
// within the call, or after a number of frames, where it animates at 60 frames to the second. The
// big-boss test builds its stage by hand, because its global state must be set before the screen
// opens. The template tests need no fight: they hand JSON to the check and compare its error
// lines.
class BattleHudTest : public BattleScreenTest {
protected:
    // The skill buttons are found by slot: 0, 1 and 2. A slot holding another type of button gives
    // null, and a missing slot makes at() throw.
    InputNormalSkill* Ki() const { return dynamic_cast<InputNormalSkill*>(screen->inputButtonRigs.at(0).Get()); }
    InputUltimate* Ultimate() const { return dynamic_cast<InputUltimate*>(screen->inputButtonRigs.at(1).Get()); }
    InputUltimateAds* UltimateAds() const { return dynamic_cast<InputUltimateAds*>(screen->inputButtonRigs.at(2).Get()); }
};

TEST_F(BattleHudTest, EachPanelShowsItsFightersNameAndFullHealth) {
    // The assertion ends the test here if the fight did not open, before the panels are
    // dereferenced.
    ASSERT_NE(OpenLive(), nullptr);
    BattleInfo& p1 = *screen->areaInfoP1;
    BattleInfo& p2 = *screen->areaInfoP2;
    EXPECT_EQ(p1.parent.Get(), player);
    EXPECT_EQ(p2.parent.Get(), enemy);
    // The link runs both ways: the panel knows its fighter and the fighter knows its panel.
    EXPECT_EQ(player->battleInfo.Get(), &p1);
    EXPECT_FALSE(p1.textFighterName->term.empty());
    // Two different names show that the panels were not both filled from one fighter.
    EXPECT_NE(p1.textFighterName->term, p2.textFighterName->term);
    EXPECT_EQ(p1.textPercentHp->text, "100%");
    EXPECT_FLOAT_EQ(p1.imgCurrentHP->fillAmount, 1.0f);
    EXPECT_TRUE(p1.areaMP->ActiveSelf());
}

TEST_F(BattleHudTest, AHitDrainsTheBarAtOnceTheDelayedLayerLaterAndZeroEndsTheFight) {
    ASSERT_NE(OpenLive(), nullptr);
    BattleInfo& p2 = *screen->areaInfoP2;
    enemy->SetHP(enemy->maxHP / 2);
    // No frame has passed since SetHP, so the bar and the percentage must change within the call
    // itself.
    EXPECT_NEAR(p2.imgCurrentHP->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(p2.textPercentHp->text, "50%");
    // 30 frames are 0.5 s, still inside the delayed layer's wait.
    Frames(30);
    EXPECT_FLOAT_EQ(p2.imgDelayHP->fillAmount, 1.0f) << "the delayed layer waits 1 s";
    // Now 150 frames, 2.5 s, have passed since the hit: the 1 s wait and 1.5 s more for the layer
    // to come down to the bar.
    Frames(120);
    EXPECT_NEAR(p2.imgDelayHP->fillAmount, 0.5f, 0.01f);
    int ends = 0;
    // Added after the first hit, so the count covers just the drop to 0.
    BattleMenu::EventUpdateEndBattle.Add([&] { ++ends; });
    enemy->SetHP(0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p2.textPercentHp->GetGameObject()->ActiveSelf()) << "no percentage at 0";
}

TEST_F(BattleHudTest, TheEnergyOverlaysFillTowardsTheirCostAndShowTheIconWhenAffordable) {
    ASSERT_NE(OpenLive(), nullptr);
    ASSERT_NE(Ki(), nullptr);
    // The costs come from the panel and not from numbers written here, so a change in their values
    // does not break the test.
    const float kiCost = screen->areaInfoP1->_costNormalSkill;
    const float ultCost = screen->areaInfoP1->_costUltimate;
    // The ultimate must cost more, or energy that fills the first button would fill the ultimate
    // too and the partial fill below could not be seen.
    ASSERT_GT(ultCost, kiCost);
    player->SetMP(kiCost); // exactly the cost
    // 12 frames are 0.2 s, enough for the fill's 0.15 s.
    Frames(12);
    EXPECT_FLOAT_EQ(Ki()->imgFillAmount->fillAmount, 1.0f);
    EXPECT_TRUE(Ki()->imgActive->GetGameObject()->ActiveSelf()) << "energy equal to the cost is enough";
    // With costs of 30 and 100, for example, 30 energy fills the first overlay and 0.3 of the
    // ultimate's.
    EXPECT_NEAR(Ultimate()->imgFillAmount->fillAmount, kiCost / ultCost, 1e-3f);
    EXPECT_FALSE(Ultimate()->imgActive->GetGameObject()->ActiveSelf());
    player->SetMP(kiCost / 2);
    EXPECT_FALSE(Ki()->imgActive->GetGameObject()->ActiveSelf()) << "hidden in the same frame";
    Frames(20); // the fill's 0.15 s, then the fade back of 0.15 s
    EXPECT_NEAR(Ki()->imgFillAmount->fillAmount, 0.5f, 1e-3f);
    EXPECT_NEAR(Ki()->imgFillAmount->color.a, 1.0f, 1e-3f) << "the fill is back";
    EXPECT_TRUE(UltimateAds()->imgActive->GetGameObject()->ActiveSelf()) << "the ad button is always full";
}

TEST_F(BattleHudTest, EveryButtonShowsItsKeyFromTheInputMapping) {
    ASSERT_NE(OpenLive(), nullptr);
    // Guards the indexing below, which goes by the fight's button order and not by the length of
    // this list.
    ASSERT_GE(screen->touchButtonRigs.size(), 6u);
    for (size_t i = 0; i < BattleScreenCheck::ButtonOrder.size(); ++i) {
        const auto& button = screen->touchButtonRigs[i];
        EXPECT_EQ(button->buttonName, BattleScreenCheck::ButtonOrder[i]);
        // Asserted inside the loop, so a button without a label stops the test before its text is
        // read.
        ASSERT_TRUE(button->keyLabel);
        EXPECT_FALSE(button->keyLabel->text.empty()) << button->buttonName;
    }
    // Slot 1 is the ATK button in the fight's order.
    EXPECT_EQ(screen->touchButtonRigs[1]->keyLabel->text, "J");
}

TEST_F(BattleHudTest, TwoHitsInARowShowOneCounterRunAndItsFadeStartsTheCountAgain) {
    ASSERT_NE(OpenLive(), nullptr);
    // The enemy's hits are counted by its own panel and drawn on the player's side.
    BattleInfo& p2 = *screen->areaInfoP2;
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 1.0f);
    // 1.5 s between the hits is short enough for the second to join the first one's run.
    Frames(90);
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 1.0f);
    EXPECT_EQ(Param(*p2.textTotalHit, "value"), "2");
    // The plural ending is a parameter of its own: "s" for two hits, empty for one, as checked at
    // the end.
    EXPECT_EQ(Param(*p2.textTotalHit, "textName"), "s");
    EXPECT_EQ(p2.canvasAreaTotalHits.Get(),
              screen->areaInfoP1->GetGameObject()->Find("Hits")->GetComponent<engine::ui::CanvasGroup>())
        << "the counters are swapped";
    EXPECT_GT(p2.canvasAreaTotalHits->alpha, 0.0f);
    // 4 s without a hit let the counter fade out completely, which is what ends the run.
    Frames(4 * 60);
    EXPECT_EQ(p2.canvasAreaTotalHits->alpha, 0.0f);
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 1.0f);
    EXPECT_EQ(Param(*p2.textTotalHit, "value"), "1") << "a new run after the fade";
    EXPECT_EQ(Param(*p2.textTotalHit, "textName"), "");
}

TEST_F(BattleHudTest, ABigBossPanelHasNoEnergyArea) {
    OrdinaryRun();
    const auto& bosses = *ConfigDataManager::configBigBossInfo;
    // The boss flag and record are globals, set before the stage and the screen are made. The
    // record is a copy of the table's first one.
    GlobalInfo::canShowBigBoss = true;
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(bosses.records.at(0));
    FightStage::UseHeroes("Corvin", "Talvok");
    FightStageOptions options;
    // The test pushes the battle screen itself further down, once the fighters are bound and the
    // intro is removed.
    options.battleScreen = false;
    stage = std::make_unique<FightStage>(options);
    player = stage->CreateFighter(FightStage::Player, "Corvin", -2.0f);
    enemy = stage->CreateFighter(FightStage::NpcBigBoss, "Talvok", 2.0f);
    stage->Bind(player, enemy);
    // Without its intro cinematic the fight begins at once (the panel is what this test looks at).
    enemy->baseCutSceneBossIntro.reset();
    screen = dynamic_cast<BattleMenu*>(KFramework::CanvasManager::Push(GlobalInfo::UIBattleMenu));
    ASSERT_NE(screen, nullptr);
    // The panel gets its fighter some time after the push, so the test waits for that link, up to
    // 200 frames.
    ASSERT_TRUE(Until([this] { return screen->areaInfoP2->parent.Get() == enemy; }, 200));
    EXPECT_FALSE(screen->areaInfoP2->areaMP->ActiveSelf());
    // The area is not just hidden: nothing listens for energy changes on this panel either.
    EXPECT_EQ(screen->areaInfoP2->eventUpdateMP.ListenerCount(), 0u);
    // The name comes from the boss record, not from the hero the fighter was built from.
    EXPECT_EQ(screen->areaInfoP2->textFighterName->term, GlobalInfo::currentBigBoss->nameBigBoss);
}

// ---- the template check ----

TEST(BattleScreenCheckTest, ATemplateWithUnderSixTouchButtonsIsNamedWithItsPath) {
    // BattleMenu is the second component, so the path in the error must say components[1].
    const engine::Json root = engine::Json::parse(R"({"components":[{"type":"RectTransform"},
        {"type":"BattleMenu","touchButtonRigs":["A","B","C","D"]}]})");
    std::vector<std::string> errors;
    BattleScreenCheck::CheckTemplate(root, "assets/UI/Menu/BattleMenu.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the message may change freely.
    EXPECT_EQ(errors[0].rfind("assets/UI/Menu/BattleMenu.json: $.components[1].touchButtonRigs: 4 touch buttons", 0), 0u)
        << errors[0];
}

TEST(BattleScreenCheckTest, ButtonsOutOfTheFightsOrderAreNamedOneByOne) {
    // Builds a child object named "B" plus the button name, which is how the rig list refers to
    // it: KI is found as BKI.
    auto button = [](const char* n) {
        return engine::Json{{"name", std::string("B") + n},
                            {"components", engine::Json::array({{{"type", "TouchButton"}, {"buttonName", n}}})}};
    };
    // The children stand in the right order and just the rig list swaps the first two, so the
    // errors must come from the list. One swap puts two slots wrong and gives two errors.
    engine::Json root = {{"components", engine::Json::array({{{"type", "BattleMenu"},
                                                             {"touchButtonRigs", {"BATK", "BKI", "BBLOCK", "BCHARGE",
                                                                                  "BULTIMATE", "BULTIMATE_ADS"}}}})},
                         {"children", engine::Json::array({button("KI"), button("ATK"), button("BLOCK"), button("CHARGE"),
                                                           button("ULTIMATE"), button("ULTIMATE_ADS")})}};
    std::vector<std::string> errors;
    BattleScreenCheck::CheckTemplate(root, "f.json", errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "f.json: $.components[0].touchButtonRigs[0]: the button 'ATK' where the fight expects 'KI'");
    EXPECT_EQ(errors[1], "f.json: $.components[0].touchButtonRigs[1]: the button 'KI' where the fight expects 'ATK'");
}

TEST(BattleScreenCheckTest, TheShippedTemplatePasses) {
    auto json = engine::Resources::LoadJson(GlobalInfo::UIDefaultPath + GlobalInfo::UIBattleMenu);
    ASSERT_TRUE(json);
    std::vector<std::string> errors;
    BattleScreenCheck::CheckTemplate(*json, "BattleMenu.json", errors);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
