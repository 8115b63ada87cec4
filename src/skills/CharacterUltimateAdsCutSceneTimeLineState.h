#pragma once
// State 13: the shared cinematic ultimate the player earns by watching a rewarded ad, at no energy cost. It
// can be entered while no cinematic ultimate plays.
//
// Stand-in until the cinematic ultimates are built: entering goes straight back to idle, and says so in the
// log once per battle.
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

class CharacterUltimateAdsCutSceneTimeLineState : public CharacterUltimateCutSceneTimeLineState {
public:
    explicit CharacterUltimateAdsCutSceneTimeLineState(BaseCharacter* parent)
        : CharacterUltimateCutSceneTimeLineState(parent, StateID::UltimateAdsCutSceneTimeLineStateID) {}

    bool CanEnterState() override;
    void EnterState() override;
};
