/*
 * Registers the base reward view, whose SetData and SetType do nothing.
 */
#include "economy/rewards/BaseRewardUI.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(BaseRewardUI)
