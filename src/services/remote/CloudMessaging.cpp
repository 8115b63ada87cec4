/*
 * Registers CloudMessaging, a component without behaviour of its own, with the component registry.
 */
#include "services/remote/CloudMessaging.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(CloudMessaging)
