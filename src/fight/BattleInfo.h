#pragma once
// A fighter's HUD panel on the battle screen. The fighter raises these three events; the panel (a battle
// screen piece) fills its bars and counters from them. The fight declares the events; the panel's drawing
// belongs to the battle screen.
#include "data/record/GameEvent.h"
#include "engine/core/Component.h"

class BaseCharacter;

class BattleInfo : public engine::Component {
public:
    // (share of maxHP, at least 0; rounded percent), from the health setter.
    GameEvent<float, int> eventUpdateHP{"BattleInfo.eventUpdateHP"};
    // (energy), from the energy setter.
    GameEvent<float> eventUpdateMP{"BattleInfo.eventUpdateMP"};
    // (the fighter that took the hit, its new hit count), after each damage taken.
    GameEvent<BaseCharacter*, int> eventUpdateTotalHit{"BattleInfo.eventUpdateTotalHit"};
};
