#pragma once
// The yellow Gubbin's normal skill: GubbinSkill under its own class, with its own template.
#include "skills/kits/Gubbin/GubbinSkill.h"

class GubbinYellowSkill : public GubbinSkill {};
