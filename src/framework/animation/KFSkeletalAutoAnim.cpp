/*
 * Registers the data-only animation list component with the engine's component registry.
 */
#include "framework/animation/KFSkeletalAutoAnim.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::Anim::KFSkeletalAutoAnim)
