#pragma once
// Same level: the fight and the skills include each other.
#include "data/tables/Wrong.h"
#include "skills/AllowedSkill.h"
