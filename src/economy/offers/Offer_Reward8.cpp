/*
 * Registers the Offer_Reward8 component, which inherits its filling from Offer_Reward7.
 */
#include "economy/offers/Offer_Reward8.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Offer_Reward8)
