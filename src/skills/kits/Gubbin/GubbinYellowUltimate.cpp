/*
 * Registers the class with GubbinUltimate's shared rule as its template check.
 */
#include "skills/kits/Gubbin/GubbinYellowUltimate.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(GubbinYellowUltimate)

KF_REGISTER_KIT_RULE("GubbinYellowUltimate", GubbinUltimate::Rule)
