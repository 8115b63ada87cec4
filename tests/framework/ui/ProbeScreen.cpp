/*
 * Registers the probe screen so that JSON templates can name it.
 */
#include "framework/ui/MenuTestEnv.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(kftest::ProbeScreen)
