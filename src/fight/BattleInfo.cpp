/*
 * Registers BattleInfo, the HUD panel component that carries a fighter's events.
 */
#include "fight/BattleInfo.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(BattleInfo)
