#pragma once
// A same-folder include without a folder name.
#include "AllowedWidget.h"
#include "engine/core/AllowedEngine.h"
