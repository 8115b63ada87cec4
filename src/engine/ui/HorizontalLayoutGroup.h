#pragma once
// Children side by side, left to right (right to left with reverseArrangement).
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(Axis axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(Axis axis) override { SetChildrenAlongAxis(axis, false); }
};

} // namespace engine::ui
