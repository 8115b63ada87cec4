/*
 * Resizes an object's own rect along one axis to the min or preferred size that LayoutRebuilder
 * reports, and leaves it alone when that axis is unconstrained or the object has no RectTransform.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(ContentSizeFitter)

void ContentSizeFitter::Apply(Axis axis) {
    const FitMode fit = axis == Axis::Horizontal ? horizontalFit : verticalFit;
    RectTransform* rt = RectTransform::Of(GetGameObject());
    if (fit == FitMode::Unconstrained || !rt) return;
    const float size = fit == FitMode::MinSize ? LayoutRebuilder::MinSize(rt, axis) : LayoutRebuilder::PreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

} // namespace engine::ui
