#pragma once
// The fighter states by number. The knock-out state shares 0 with the null state, so "state 0" means a
// parked fighter and a knocked-out one alike.
#include <cstdint>

enum class StateID : int32_t {
    NullStateID = 0,
    IdleStateID = 1,
    JumpUpStateID = 2,
    JumpDownStateID = 3,
    MoveForwardStateID = 4,
    MoveBackwardStateID = 5,
    BlockStateID = 6,
    AtkComboStateID = 7,
    NormalSkillStateID = 8,
    CounterStateID = 9,
    UltimateStateID = 10,
    UltimateCutSceneStateID = 11,
    UltimateCutSceneTimeLineStateID = 12,
    UltimateAdsCutSceneTimeLineStateID = 13,
    HittedStateID = 14,
    WakeUpStateID = 15,
};
