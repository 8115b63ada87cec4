/*
 * Measures and places the children of a row or column, one axis at a time. Measuring stores
 * minimum, preferred and flexible totals in the group, and placing reads them back to share out
 * the rect, so an axis must be measured before it is placed. Child sizes come from
 * LayoutRebuilder, which measures nested groups in turn. Along the group's direction sizes add up;
 * across it the largest child decides.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
int Idx(Axis a) { return static_cast<int>(a); }
float Pad(const RectOffset& p, Axis a) { return a == Axis::Horizontal ? p.Horizontal() : p.Vertical(); }
} // namespace

void LayoutGroup::ApplyLayout() {
    CalculateLayoutInput(Axis::Horizontal);
    SetLayout(Axis::Horizontal);
    CalculateLayoutInput(Axis::Vertical);
    SetLayout(Axis::Vertical);
}

// Keeps hierarchy order. Measuring and placing both start from this list, so they agree on which
// children count.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    const GameObject* o = GetGameObject();
    if (!o) return out;
    for (const auto& child : o->Children()) {
        if (!child->ActiveInHierarchy() || child->IsDestroyed()) continue;
        RectTransform* rt = RectTransform::Of(child.get());
        if (rt && !LayoutRebuilder::IgnoresLayout(rt)) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::AppendLayoutSettings(std::vector<float>& out) const {
    out.insert(out.end(), {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment)});
}

void LayoutGroup::SetTotals(Axis a, float min, float preferred, float flexible) {
    mTotalMin[Idx(a)] = min;
    mTotalPreferred[Idx(a)] = preferred;
    mTotalFlexible[Idx(a)] = flexible;
}

float LayoutGroup::AlignmentOnAxis(Axis a) const {
    return a == Axis::Horizontal ? HorizontalFactor(childAlignment) : VerticalFactorFromTop(childAlignment);
}

// The space left after content and padding is split by the alignment factor. In a width of 200
// with 10 of padding on both sides, content of 100 leaves 80, so a factor of 0.5 starts it at 10 +
// 40 = 50. Content that is too large makes the surplus negative and, unless the factor is 0,
// starts before the padding.
float LayoutGroup::StartOffset(Axis a, float requiredWithoutPadding) const {
    const RectTransform* rt = RectTransform::Of(GetGameObject());
    const float available = rt ? rt->LocalRect().Size()[Idx(a)] : 0.0f;
    const float surplus = available - (requiredWithoutPadding + Pad(padding, a));
    return (a == Axis::Horizontal ? padding.left : padding.top) + surplus * AlignmentOnAxis(a);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, Axis a, float pos, float size, float scale, bool setSize) const {
    const int i = Idx(a);
    // Children of a group hang from its top-left corner.
    child->anchorMin = {0.0f, 1.0f};
    child->anchorMax = {0.0f, 1.0f};
    // With both anchors on one point, sizeDelta is the child's size itself. When the size is not
    // to be set, the `size` passed in is ignored and the child's own is used for placing.
    if (setSize) child->sizeDelta[i] = size;
    else size = child->sizeDelta[i];
    // Converts an edge position to a pivot position, with y turned to point up. For pos 10, size
    // 40, pivot 0.5 and scale 1, x becomes 30 and y becomes -30.
    child->anchoredPosition[i] = i == 0 ? pos + size * child->pivot[i] * scale : -pos - size * (1.0f - child->pivot[i]) * scale;
}

// ---- row / column ----------------------------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::AppendLayoutSettings(std::vector<float>& out) const {
    LayoutGroup::AppendLayoutSettings(out);
    // A new setting that affects the layout must be added here as well, or the canvas's dirty rule
    // will not see it change.
    const bool flags[] = {childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight,
                          childScaleWidth,       childScaleHeight,       reverseArrangement};
    out.push_back(spacing);
    for (bool f : flags) out.push_back(f ? 1.0f : 0.0f);
}

// A child whose size is not controlled reports its present size as both minimum and preferred.
// Force-expand still gives it a flexible share, which widens its slot but not the child.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, Axis axis, bool control, bool expand, float& min,
                                                 float& preferred, float& flexible) const {
    if (!control) {
        min = child->sizeDelta[Idx(axis)];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutRebuilder::MinSize(child, axis);
        preferred = LayoutRebuilder::PreferredSize(child, axis);
        flexible = LayoutRebuilder::FlexibleSize(child, axis);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

// Reversing matters only for placing; the sums and maxima of the measuring pass do not depend on
// order.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::Ordered() const {
    auto children = RectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    return children;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(Axis axis, bool isVertical) {
    const float combinedPadding = Pad(padding, axis);
    const bool horizontal = axis == Axis::Horizontal;
    const bool control = horizontal ? childControlWidth : childControlHeight;
    const bool useScale = horizontal ? childScaleWidth : childScaleHeight;
    const bool expand = horizontal ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when the axis runs across the group: the height of a row or the width of a column.
    const bool across = isVertical != (axis == Axis::Vertical);
    const auto children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        if (useScale) {
            const float s = child->GetTransform().LocalScale()[Idx(axis)];
            min *= s, preferred *= s, flexible *= s;
        }
        if (across) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after every child, so the last one is taken off. Children of 50 and 70
    // with spacing 10 and padding 20 sum to 160, then 150. With no children there is nothing to
    // take off and the total stays at the padding.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

// Relies on the totals that CalcAlongAxis last stored for this axis; they include padding, spacing
// and any child scale.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis, bool isVertical) {
    const RectTransform* self = RectTransform::Of(GetGameObject());
    if (!self) return;
    const int i = Idx(axis);
    const float size = self->LocalRect().Size()[i];
    const bool horizontal = axis == Axis::Horizontal;
    const bool control = horizontal ? childControlWidth : childControlHeight;
    const bool useScale = horizontal ? childScaleWidth : childScaleHeight;
    const bool expand = horizontal ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = isVertical != (axis == Axis::Vertical);
    const auto children = Ordered();
    if (across) {
        const float inner = size - Pad(padding, axis);
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(child, axis, control, expand, min, preferred, flexible);
            const float scale = useScale ? child->GetTransform().LocalScale()[i] : 1.0f;
            // A child without flexibility stops at its preferred size, while a flexible one fills
            // the inner space. With inner 100, minimum 20 and preferred 60 the result is 60, or
            // 100 if flexible. A minimum of 120 wins over both and overflows. The inner max keeps
            // the upper bound from falling below the lower one, as clamp requires.
            const float required = std::clamp(inner, min, std::max(min, flexible > 0.0f ? size : preferred));
            const float start = StartOffset(axis, required * scale);
            if (control) SetChildAlongAxis(child, axis, start, required, scale, true);
            else SetChildAlongAxis(child, axis, start + (required - child->sizeDelta[i]) * alignment, 0.0f, scale, false);
        }
        return;
    }
    float pos = horizontal ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // Nothing can grow, so the children are aligned as one block. StartOffset adds the padding
        // itself, so it is taken out of the total here.
        if (TotalFlexibleSize(axis) == 0.0f) pos = StartOffset(axis, TotalPreferredSize(axis) - Pad(padding, axis));
        else if (TotalFlexibleSize(axis) > 0.0f) flexibleMultiplier = surplus / TotalFlexibleSize(axis);
    }
    // Tells how far children grow from minimum to preferred. With totals of 100 and 200 in a size
    // of 150 it is 0.5, so a child with minimum 40 and preferred 100 gets 70. Below the minimum
    // total it stays 0 and the children overflow. Equal totals are skipped to avoid dividing by
    // zero.
    float minMaxLerp = 0.0f;
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minMaxLerp = std::clamp((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        const float scale = useScale ? child->GetTransform().LocalScale()[i] : 1.0f;
        float childSize = min + (preferred - min) * minMaxLerp;
        // Adds the child's share of the surplus: 60 left over between flexible sizes 1 and 2 gives
        // 20 and 40.
        childSize += flexible * flexibleMultiplier;
        if (control) SetChildAlongAxis(child, axis, pos, childSize, scale, true);
        else SetChildAlongAxis(child, axis, pos + (childSize - child->sizeDelta[i]) * alignment, 0.0f, scale, false);
        pos += childSize * scale + spacing;
    }
}

} // namespace engine::ui
