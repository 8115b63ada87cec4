#pragma once
// The purple Gubbin's ultimate: GubbinUltimate under its own class, with its own template.
#include "skills/kits/Gubbin/GubbinUltimate.h"

class GubbinPurpleUltimate : public GubbinUltimate {};
