/*
 * Registers the reset that clears the listeners of the hub's events.
 */
#include "economy/EconomyHubEvents.h"

#include "framework/ProcessState.h"

KF_REGISTER_RESET(EconomyHubEvents::ResetForTests)
