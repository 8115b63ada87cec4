/*
 * Registers ListViewCell as a component; its fields and behaviour sit in the header.
 */
#include "engine/ui/ListViewCell.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(ListViewCell)

} // namespace engine::ui
