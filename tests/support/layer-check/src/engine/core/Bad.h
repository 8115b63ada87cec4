#pragma once
// A fault: the engine knows nothing of the game.
#include "framework/ui/AllowedPopup.h"
