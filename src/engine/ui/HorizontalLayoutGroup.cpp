/*
 * Registers the component; its layout work is forwarded to the base class.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(HorizontalLayoutGroup)

} // namespace engine::ui
