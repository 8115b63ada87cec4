#pragma once
#include "screens/AllowedScreen.h"
