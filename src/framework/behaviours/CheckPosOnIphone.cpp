/*
 * Registers the component, which holds fields but adds no behaviour.
 */
#include "framework/behaviours/CheckPosOnIphone.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::CheckPosOnIphone)
