/*
 * Registers the popup's hero view as a component; its behaviour is inherited from Reward_Char.
 */
#include "economy/rewards/Reward_Char_New.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Reward_Char_New)
