#pragma once
// Overrides the layout sizes of its object (negative = leave to the object's other layout sources) or takes
// it out of its parent's layout group altogether.
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine::ui {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;
    KF_FIELDS(LayoutElement, ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth,
              flexibleHeight, layoutPriority)
};

} // namespace engine::ui
