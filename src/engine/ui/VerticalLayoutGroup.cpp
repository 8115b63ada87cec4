/*
 * Registers VerticalLayoutGroup, whose two layout passes run with the vertical flag set.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(VerticalLayoutGroup)

} // namespace engine::ui
