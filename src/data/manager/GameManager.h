#pragma once
// The game manager lives with the rest of start-up.
#include "data/startup/GameManager.h"
