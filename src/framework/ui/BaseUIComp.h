#pragma once
#include "engine/core/Component.h"

namespace KFramework {

// The base of every UI part of the game: screens, panels, list cells and widgets.
class BaseUIComp : public engine::Component {};

} // namespace KFramework
