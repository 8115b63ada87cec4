#include "fight/ai/AIControl.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(AIControl)
