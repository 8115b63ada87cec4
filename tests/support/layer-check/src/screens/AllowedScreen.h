#pragma once
#include "editor/AllowedHub.h"
