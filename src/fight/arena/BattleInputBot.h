#pragma once
// A stand-in player for headless battles (tools/battle_sim, bench/battle_bench): it walks into melee range,
// attacks in the chain windows, guards against the opponent's combo steps now and then, and uses the skill
// and the ultimate when the energy covers them, with seeded rolls. It writes the engine's scripted input, so
// the fighter reads it through its own input path.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

class BaseCharacter;

class BattleInputBot : public engine::Component {
public:
    engine::Ref<BaseCharacter> fighter;
    uint64_t seed = 1;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Random mRandom;
    bool mGuarding = false;
};
