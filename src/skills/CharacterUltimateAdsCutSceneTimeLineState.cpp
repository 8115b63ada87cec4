/*
 * The ad form reuses the shared entry and exit but takes no energy. Its warm-up waits once, for
 * the end of the frame, and then collects the clips without passing them to another state.
 */
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"

#include "data/record/GlobalInfo.h"
#include "fight/BattleManager.h"
#include "fight/character/BaseCharacter.h"

bool CharacterUltimateAdsCutSceneTimeLineState::CanEnterState() { return !BattleManager::isInCutSceneUltimate; }

void CharacterUltimateAdsCutSceneTimeLineState::EnterState() { Enter(false, true); }

void CharacterUltimateAdsCutSceneTimeLineState::ExitState() { Exit(); }

const std::optional<KFramework::IntPoolData>& CharacterUltimateAdsCutSceneTimeLineState::CinematicData() const {
    return _parent->ultimateAdsCutSceneTimeLineData;
}

engine::Routine CharacterUltimateAdsCutSceneTimeLineState::AddListAnimPlayable() {
    if (!CinematicData()) co_return;
    canShowEffectBoss = GlobalInfo::canShowEffectBoss();
    // A filled list means an earlier warm-up already collected the clips, so the pool is left
    // alone.
    if (!listAnimPlayble.empty()) co_return;
    std::string idleClip;
    if (!TakeAndDress(idleClip)) co_return;
    engine::Ref<BaseCharacter> alive(_parent);
    co_await engine::EndOfFrame();
    if (!IsStateOf(alive.Get())) co_return;
    CollectClips(idleClip, nullptr);
}
