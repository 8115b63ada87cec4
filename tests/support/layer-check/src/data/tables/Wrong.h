#pragma once
// A fault: the tables reach the boot.
#include "boot/AllowedBoot.h"
#include "framework/ui/AllowedPopup.h"
