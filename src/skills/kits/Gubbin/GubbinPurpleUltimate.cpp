/*
 * Registers the class with GubbinUltimate's shared rule as its template check.
 */
#include "skills/kits/Gubbin/GubbinPurpleUltimate.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(GubbinPurpleUltimate)

KF_REGISTER_KIT_RULE("GubbinPurpleUltimate", GubbinUltimate::Rule)
