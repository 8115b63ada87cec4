#pragma once
#include "fight/AllowedFighter.h"
