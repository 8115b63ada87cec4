#include "fight/BattleMenu.h"

#include "framework/ProcessState.h"

// Not registered as a component yet: a registered screen class needs its template "UI/Menu/BattleMenu", which
// comes with the battle screen. The fight stage adds it by type.

bool BattleMenu::isPause = false;
bool BattleMenu::IsUltimateP1 = false;
bool BattleMenu::IsUltimateP2 = false;
GameEvent<glm::vec4, bool, engine::Transform*> BattleMenu::EventUpdateBlackSceenP1{"EventUpdateBlackSceenP1"};
GameEvent<glm::vec4, bool, engine::Transform*> BattleMenu::EventUpdateBlackSceenP2{"EventUpdateBlackSceenP2"};
GameEvent<bool> BattleMenu::EventUltimateCutSceneFog{"EventUltimateCutSceneFog"};
GameEvent<> BattleMenu::EventUpdateX2Damge{"EventUpdateX2Damge"};
GameEvent<> BattleMenu::EventUpdateEndBattle{"EventUpdateEndBattle"};
float BattleMenu::delayHideTotalHit = 0.0f;
engine::Ref<BaseCutSceneBoss> BattleMenu::baseCutSceneBossDeath;
engine::Ref<BattleMenu> BattleMenu::sInstance;

KF_REGISTER_RESET(BattleMenu::ResetForTests)

BattleMenu* BattleMenu::I() { return sInstance.Get(); }

void BattleMenu::ResetForTests() {
    isPause = false;
    IsUltimateP1 = IsUltimateP2 = false;
    EventUpdateBlackSceenP1.Clear();
    EventUpdateBlackSceenP2.Clear();
    EventUltimateCutSceneFog.Clear();
    EventUpdateX2Damge.Clear();
    EventUpdateEndBattle.Clear();
    delayHideTotalHit = 0.0f;
    baseCutSceneBossDeath.Reset();
    sInstance.Reset();
}

void BattleMenu::Awake() {
    if (!sInstance) sInstance.Reset(this);
}

void BattleMenu::OnDestroy() {
    if (sInstance.Get() == this) sInstance.Reset();
}
