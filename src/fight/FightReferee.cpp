/*
 * Runs a fight from release to knock-out. StartBattle binds the panels and opens the fight, Update
 * counts the time towards double damage, and the panels' health reports reach OnHealth, which
 * fixes winner and loser and starts CRKnockOut. The flags mStarted, mEnding and mEnded move
 * forward in that order and gate each stage.
 */
#include "fight/FightReferee.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/BattleInfo.h"
#include "fight/BattleMenu.h"
#include "fight/StandInLog.h"
#include "fight/character/BaseCharacter.h"
#include "fight/states/CharacterDeadState.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

KF_REGISTER_COMPONENT(FightReferee)

BattleInfo* FightReferee::PanelFor(BaseCharacter* fighter, const char* name) {
    engine::GameObject* o = engine::GameObject::Create(name, GetGameObject());
    auto* panel = o->AddComponent<BattleInfo>();
    fighter->battleInfo.Reset(panel);
    engine::Ref<BaseCharacter> who(fighter);
    // The callback captures this referee and a Ref to the fighter; OnHealth ignores the report
    // when that Ref gives null.
    panel->eventUpdateHP.Add([this, who](float fraction, int) { OnHealth(who.Get(), fraction); });
    return panel;
}

void FightReferee::StartBattle(BaseCharacter* player, BaseCharacter* enemy) {
    if (player == nullptr || enemy == nullptr) throw std::invalid_argument("FightReferee: two fighters are needed");
    StandInLog::NewBattle();
    mPlayer.Reset(player);
    mEnemy.Reset(enemy);
    PanelFor(player, "PanelP1");
    PanelFor(enemy, "PanelP2");
    player->UpdateBoosterStat();
    player->SetIsPause(false);
    enemy->SetIsPause(false);
    // Set after the panels and boosters, so a health report raised during the setup cannot end the
    // fight.
    mStarted = true;
    mFightTime = 0.0f;
}

void FightReferee::Update() {
    if (!mStarted || mEnding || BattleMenu::isPause) return;
    mFightTime += static_cast<float>(engine::Time::DeltaTime());
    if (mDoubled || mFightTime < x2DamageAfter) return;
    // Latched before the mode checks, so the decision is made once; leaving training later does
    // not bring the doubling back.
    mDoubled = true;
    GameData* record = GameData::I();
    // Without a GameData record both tests are false and damage doubles.
    const bool training = record && record->CurrentGameMode() == GameMode::TRAINING;
    const bool tutorial = record && record->stepTutorialBattle() == 0;
    if (training || tutorial) return;
    GlobalInfo::canMultipDame = true;
    BattleMenu::EventUpdateX2Damge.Invoke();
}

void FightReferee::OnHealth(BaseCharacter* fighter, float fraction) {
    if (fighter == nullptr || fraction > 0.0f || mEnding || !mStarted) return;
    // A fatal blow in training sets health back at once: only a real knock-out ends the battle.
    if (!fighter->isDead()) return;
    // Set before the event is raised, so a further report of 0, even one caused by a listener,
    // returns early. If both fighters fall, the first one reported is the loser.
    mEnding = true;
    mLoser.Reset(fighter);
    mWinner.Reset(fighter == mPlayer.Get() ? mEnemy.Get() : mPlayer.Get());
    BattleMenu::EventUpdateEndBattle.Invoke();
    StartCoroutine(CRKnockOut());
}

// A state the fighter does not have counts as ended.
bool FightReferee::SkillsEnded(const BaseCharacter& fighter) {
    if (fighter.normalSkillState && !fighter.normalSkillState->endSkill) return false;
    if (fighter.ultimateState && !fighter.ultimateState->endSkill) return false;
    if (fighter.ultimateCutSceneTimeLineState && !fighter.ultimateCutSceneTimeLineState->endSkill) return false;
    return true;
}

engine::Routine FightReferee::CRKnockOut() {
    // The winner's running skill plays to its end before the fight stops.
    while (true) {
        // Read again every frame, because the winner may go away during the wait; null ends the
        // wait instead of blocking the knock-out.
        BaseCharacter* winner = mWinner.Get();
        if (winner == nullptr || SkillsEnded(*winner)) break;
        co_await engine::NextFrame();
    }
    BaseCharacter* winner = mWinner.Get();
    BaseCharacter* loser = mLoser.Get();
    if (winner) winner->SetIsPause(true);
    if (loser) {
        loser->SetIsPause(true);
        loser->ChangeState(loser->deadState.get(), true);
    }
    if (winner) winner->ChangeState(winner->idleState.get(), true);
    // Set before the callback, so onKnockOut already sees Ended() as true. Either of its arguments
    // may be null.
    mEnded = true;
    engine::Log::Info("fight: knock-out, ", winner ? winner->Name() : std::string("?"), " wins");
    if (onKnockOut) onKnockOut(winner, loser);
}

// The flag is global and outlives this referee; left on, it would carry into the next fight.
void FightReferee::OnDestroy() { GlobalInfo::canMultipDame = false; }
