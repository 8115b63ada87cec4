#pragma once
// Pecka's ultimate: the default ultimate under a class of its own (the dash to the opponent, the strike phase
// with box hits at its hit-data events, its effects, the end 1.5 s after the first hit-data event at the
// latest).
#include "skills/kits/Default/DefaultUltimate.h"

class PeckaUltimate : public DefaultUltimate {};
