#include "engine/ui/ModelView.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(ModelView)

} // namespace engine::ui
