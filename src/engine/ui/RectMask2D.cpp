/*
 * Registers RectMask2D as a component; the class itself carries no data or methods.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(RectMask2D)

} // namespace engine::ui
