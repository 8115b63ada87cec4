// The menu stack's probe screen stands in for the screens the battle opens next.
#include "engine/data/ComponentRegistry.h"
#include "framework/ui/MenuTestEnv.h"
#include "screens/battle/BattleScreenTestEnv.h"

KF_REGISTER_COMPONENT(kftest::ProbeScreen)
KF_REGISTER_COMPONENT(battletest::CallbackProbe)
