#pragma once
// Clips everything below it to its rect, for drawing and for pointer hits (a scroll view's viewport).
#include "engine/core/Component.h"

namespace engine::ui {

class RectMask2D : public Component {};

} // namespace engine::ui
