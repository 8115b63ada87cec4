#pragma once
// The purple Gubbin's normal skill: GubbinSkill under its own class, with its own template.
#include "skills/kits/Gubbin/GubbinSkill.h"

class GubbinPurpleSkill : public GubbinSkill {};
