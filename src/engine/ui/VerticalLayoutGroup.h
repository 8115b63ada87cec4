#pragma once
// Children stacked top to bottom (bottom to top with reverseArrangement).
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(Axis axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(Axis axis) override { SetChildrenAlongAxis(axis, true); }
};

} // namespace engine::ui
