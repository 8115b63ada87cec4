#pragma once
// State 13: the shared cinematic ultimate the player earns by watching a rewarded ad ("Cutscene_Ads_Sattelite",
// "Cutscene_Ads_SatteliteBoss" in a big-boss battle), at no energy cost. It can be entered at any energy
// while no cinematic ultimate plays; its entry reports the ad button to tracking. Its warm-up dresses and
// collects the clips without playing the timeline, and shares nothing with the opponent.
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

class CharacterUltimateAdsCutSceneTimeLineState : public CharacterUltimateCutSceneTimeLineState {
public:
    explicit CharacterUltimateAdsCutSceneTimeLineState(BaseCharacter* parent)
        : CharacterUltimateCutSceneTimeLineState(parent, StateID::UltimateAdsCutSceneTimeLineStateID) {}

    bool CanEnterState() override;
    void EnterState() override;
    void ExitState() override;
    engine::Routine AddListAnimPlayable() override;
    const std::optional<KFramework::IntPoolData>& CinematicData() const override;
};
