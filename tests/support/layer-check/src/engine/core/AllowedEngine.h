#pragma once
#include <string>
#include "engine/core/Bad.h"
