/*
 * Registers RawImage as a component; its drawing data and setters sit in the header.
 */
#include "engine/ui/RawImage.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(RawImage)

} // namespace engine::ui
