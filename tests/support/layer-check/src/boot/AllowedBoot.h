#pragma once
#include "data/tables/Wrong.h"
#include "screens/AllowedScreen.h"
