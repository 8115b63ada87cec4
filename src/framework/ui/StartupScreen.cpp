/*
 * Registers a reset hook that raises the loading flag again.
 */
#include "framework/ui/StartupScreen.h"

#include "framework/ProcessState.h"

KF_REGISTER_RESET([] { KFramework::StartupScreen::isLoading = true; })
