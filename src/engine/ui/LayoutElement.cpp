/*
 * Registers the component whose size overrides LayoutRebuilder reads when measuring.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(LayoutElement)

} // namespace engine::ui
