/*
 * Tests one input per rule and requests the matching state change. The result tells the caller
 * whether to stop looking at further inputs, so the order of calls sets the priority.
 */
#include "fight/states/SkillEntryRules.h"

#include "data/record/GlobalInfo.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/Controller.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

bool SkillEntryRules::TryUltimate(BaseCharacter& fighter) {
    if (!fighter.Input().ultimate) return false;
    BasicState* target = fighter.ultimateCutSceneTimeLineData
                             ? static_cast<BasicState*>(fighter.ultimateCutSceneTimeLineState.get())
                             : static_cast<BasicState*>(fighter.ultimateState.get());
    // Too little energy skips the change, but the press still counts as handled.
    if (target && target->CanEnterState()) fighter.ChangeState(target, false);
    return true;
}

bool SkillEntryRules::TryUltimateAds(BaseCharacter& fighter) {
    if (!fighter.Input().ultimateAds) return false;
    BasicState* target = fighter.ultimateAdsCutSceneTimeLineState.get();
    // Affordability is passed along instead of blocking the call, so the ad request is made even
    // when the energy is short.
    if (target) fighter.ChangeStateWithAds(target, GlobalInfo::canForceAdsState, target->CanEnterState(), false);
    return true;
}

bool SkillEntryRules::TryNormalSkill(BaseCharacter& fighter) {
    BasicState* target = fighter.normalSkillState.get();
    // Unlike the ultimates, a refused skill returns false and leaves the caller free to try other
    // inputs.
    if (!fighter.Input().ki || target == nullptr || !target->CanEnterState()) return false;
    fighter.ChangeState(target, false);
    return true;
}
