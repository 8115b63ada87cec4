/*
 * Holds the state through which the fight and its screen talk without calling each other directly.
 * BattleManager writes the ultimate flags and raises the backdrop events, while FightReferee reads
 * isPause and raises the double-damage and end events. Being static, these values outlive a single
 * battle and need ResetForTests to return to their start.
 */
#include "fight/BattleMenu.h"

#include "framework/ProcessState.h"

// The fight's event hub. The screen's operations are in src/screens/battle/BattleMenu.cpp.

bool BattleMenu::isPause = false;
bool BattleMenu::IsUltimateP1 = false;
bool BattleMenu::IsUltimateP2 = false;
GameEvent<glm::vec4, bool, engine::Transform*> BattleMenu::EventUpdateBlackSceenP1{"EventUpdateBlackSceenP1"};
GameEvent<glm::vec4, bool, engine::Transform*> BattleMenu::EventUpdateBlackSceenP2{"EventUpdateBlackSceenP2"};
GameEvent<bool> BattleMenu::EventUltimateCutSceneFog{"EventUltimateCutSceneFog"};
GameEvent<> BattleMenu::EventUpdateX2Damge{"EventUpdateX2Damge"};
GameEvent<> BattleMenu::EventUpdateEndBattle{"EventUpdateEndBattle"};
GameEvent<> BattleMenu::EventUpdateStartBattle{"EventUpdateStartBattle"};
float BattleMenu::delayHideTotalHit = 0.0f;
engine::Ref<BaseCutSceneBoss> BattleMenu::baseCutSceneBossDeath;
bool BattleMenu::canCounterTimeBattle = false;
float BattleMenu::counterTimeBattle = 0.0f;
std::vector<BoosterType> BattleMenu::listBoosterType;
engine::Ref<BattleMenu> BattleMenu::sInstance;

KF_REGISTER_RESET(BattleMenu::ResetForTests)

BattleMenu* BattleMenu::I() { return sInstance.Get(); }

// Step 0 counts whatever the other arguments are. Step 1 needs progress above 0, so (1, 0) is
// false and (1, 3) is true; step 2 matches at progress 11 alone, and not against a big boss.
bool BattleMenu::IsTutorialFight(int step, int progress, bool isBigBoss) {
    return step == 0 || (step == 1 && progress > 0) || (step == 2 && progress == 11 && !isBigBoss);
}

// Mirrors the definitions above: a static added there needs its line here, or its value carries
// over into the next run.
void BattleMenu::ResetForTests() {
    isPause = false;
    IsUltimateP1 = IsUltimateP2 = false;
    EventUpdateBlackSceenP1.Clear();
    EventUpdateBlackSceenP2.Clear();
    EventUltimateCutSceneFog.Clear();
    EventUpdateX2Damge.Clear();
    EventUpdateEndBattle.Clear();
    EventUpdateStartBattle.Clear();
    delayHideTotalHit = 0.0f;
    baseCutSceneBossDeath.Reset();
    canCounterTimeBattle = false;
    counterTimeBattle = 0.0f;
    listBoosterType.clear();
    sInstance.Reset();
}
