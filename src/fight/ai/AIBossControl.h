#pragma once
// The big boss's brain, a component of the "Characters/NPC_Boss" template beside its NpcBossControl. The boss
// stands and, once it has been idle for a drawn pause, picks a move by the horizontal distance to the
// player: the band is the last whose lengthDistance is at most the distance (else the first), the move a
// seeded draw among the band's names (the band's last name drawn twice as often, as the tuning expects).
#include <cstdint>
#include <optional>
#include <string>

#include "data/tables/ConfigBigBossAI.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BasicState;
class NpcBossControl;

class AIBossControl : public engine::Component {
public:
    engine::Ref<NpcBossControl> _parent;
    // Pause before the next move, seconds of game time (drawn at each return to idle).
    float delayAction = 0.0f;
    // Time spent idle since the last move started.
    float runningTime = 0.0f;
    // The band chosen last (none before the first choice).
    std::optional<ConfigBigBossATK> configBossATK;
    ConfigBigBossAIRecord bossAIRecord;
    // The difficulty used (read by the tracking layer).
    int32_t indexAI = 0;

    void InitData(NpcBossControl* boss);
    // The move decision, every frame of the boss's idle.
    void IdleStateThinking();
    // Sets configBossATK for a distance; false (logged once) when the table has no band.
    bool GetConfigBossATK(float distance);
    void ForceExecuteState(BasicState* state);
    // A new pause, drawn when the boss returns to idle.
    void DrawDelayAction();
    // The move index k for a band of n names: a draw in [0, n] clamped to n - 1.
    static int DrawMove(int n);

private:
    bool mToldNoBand = false;
    bool mToldEmptyBand = false;
};
