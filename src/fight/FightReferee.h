#pragma once
// The battle screen's duties toward the fight, for fights run without it (battle_sim, the tests): it binds a
// HUD panel to each fighter, applies the player's boosters, releases both fighters, doubles all damage after
// 30 s of fighting (not in training or the battle tutorial), and runs the knock-out: when a health bar reaches
// 0 it raises the end-of-battle event once, waits for the winner's running skill to end, freezes both, puts
// the loser into the knock-out state and the winner into idle.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BaseCharacter;
class BattleInfo;

class FightReferee : public engine::Component {
public:
    // Seconds of fighting after which damage doubles.
    float x2DamageAfter = 30.0f;

    // Binds the panels, applies the boosters and releases both fighters.
    void StartBattle(BaseCharacter* player, BaseCharacter* enemy);

    BaseCharacter* Player() const { return mPlayer.Get(); }
    BaseCharacter* Enemy() const { return mEnemy.Get(); }
    // Seconds of fighting so far (game time while released and not paused).
    float FightTime() const { return mFightTime; }
    // A health bar reached 0.
    bool Ending() const { return mEnding; }
    // The knock-out has been played: the loser is in its knock-out state, the winner idle.
    bool Ended() const { return mEnded; }
    BaseCharacter* Winner() const { return mWinner.Get(); }
    BaseCharacter* Loser() const { return mLoser.Get(); }
    // Called once when the knock-out has been played.
    std::function<void(BaseCharacter* winner, BaseCharacter* loser)> onKnockOut;

    // The winner's normal skill, ultimate and cinematic ultimate have all ended.
    static bool SkillsEnded(const BaseCharacter& fighter);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    BattleInfo* PanelFor(BaseCharacter* fighter, const char* name);
    void OnHealth(BaseCharacter* fighter, float fraction);
    engine::Routine CRKnockOut();

    engine::Ref<BaseCharacter> mPlayer;
    engine::Ref<BaseCharacter> mEnemy;
    engine::Ref<BaseCharacter> mWinner;
    engine::Ref<BaseCharacter> mLoser;
    bool mStarted = false;
    bool mEnding = false;
    bool mEnded = false;
    bool mDoubled = false;
    float mFightTime = 0.0f;
};
