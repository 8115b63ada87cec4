#pragma once
// Sizes its own rect to its content's min or preferred size along each axis (a scroll view's content under
// a layout group, a label that grows with its text).
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
KF_UI_ENUM_JSON(FitMode, "Unconstrained", "MinSize", "PreferredSize")

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    KF_FIELDS(ContentSizeFitter, horizontalFit, verticalFit)

    void Apply(Axis axis);
};

} // namespace engine::ui
