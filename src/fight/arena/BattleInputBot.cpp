/*
 * Turns the distance to the opponent and its current state into scripted input once per update.
 * The guard decision comes first and ends the update when it holds; otherwise the bot walks, and
 * in range a single roll picks at most one tap.
 */
#include "fight/arena/BattleInputBot.h"

#include <cmath>

#include "data/tables/CharacterPower.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "fight/character/BaseCharacter.h"

KF_REGISTER_COMPONENT(BattleInputBot)

void BattleInputBot::Start() { mRandom.Seed(seed); }

void BattleInputBot::Update() {
    engine::ScriptedInput& in = engine::Input::Script();
    BaseCharacter* me = fighter.Get();
    BaseCharacter* op = me ? me->_opponent.Get() : nullptr;
    if (me == nullptr || op == nullptr || me->isPause()) return;
    const float dx = op->Trans().Position().x - me->Trans().Position().x;
    const bool opAttacking = op->stateID() == StateID::AtkComboStateID;
    const bool guard = opAttacking && std::abs(dx) < 2.5f && mRandom.Range(0, 100) < 40;
    // BLOCK is written only when the decision changes; mGuarding remembers what was last sent, so
    // presses and releases stay paired.
    if (guard != mGuarding) {
        if (guard) in.Press("BLOCK");
        else in.Release("BLOCK");
        mGuarding = guard;
    }
    if (guard) {
        in.SetAxis("Horizontal", 0.0f);
        return;
    }
    const float reach = 1.3f;
    in.SetAxis("Horizontal", std::abs(dx) > reach ? (dx > 0.0f ? 1.0f : -1.0f) : 0.0f);
    if (std::abs(dx) > reach + 0.6f) return;
    const CharacterPower* power = me->powerInfo.get();
    const float energy = me->MP();
    const int roll = mRandom.Range(0, 100);
    // With energy for both skills, roll 5 gives ULTIMATE, 10 gives KI, 30 gives ATK and 60
    // nothing.
    if (power != nullptr && energy >= static_cast<float>(power->UltimateMoveCost) && roll < 8) in.Tap("ULTIMATE");
    else if (power != nullptr && energy >= static_cast<float>(power->NormalMoveCost) && roll < 14) in.Tap("KI");
    else if (roll < 45) in.Tap("ATK"); // presses fall into the chain windows now and then
}
