#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"

#include "fight/BattleManager.h"

bool CharacterUltimateAdsCutSceneTimeLineState::CanEnterState() { return !BattleManager::isInCutSceneUltimate; }

void CharacterUltimateAdsCutSceneTimeLineState::EnterState() {
    BackToIdle("CharacterUltimateAdsCutSceneTimeLineState",
               "the ultimate by ad is not built yet; the fighter goes back to idle");
}
