#pragma once
// Base of the layout groups: lays the object's active children (those with a rect and not ignoring layout)
// out inside its rect less the padding, and reports the sizes it needs to its own parent.
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class RectTransform;

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Works out the totals for an axis (children's sizes plus spacing and padding).
    virtual void CalculateLayoutInput(Axis axis) = 0;
    // Sets the children's sizes and places along an axis (totals must be current).
    virtual void SetLayout(Axis axis) = 0;
    // Both axes: widths first, so heights can depend on them.
    void ApplyLayout();

    float TotalMinSize(Axis a) const { return mTotalMin[static_cast<int>(a)]; }
    float TotalPreferredSize(Axis a) const { return mTotalPreferred[static_cast<int>(a)]; }
    float TotalFlexibleSize(Axis a) const { return mTotalFlexible[static_cast<int>(a)]; }

    std::vector<RectTransform*> RectChildren() const;

    // The settings the group lays its children out by, for the canvas's dirty rule (a subclass with settings
    // of its own appends them too).
    virtual void AppendLayoutSettings(std::vector<float>& out) const;

protected:
    void SetTotals(Axis a, float min, float preferred, float flexible);
    float AlignmentOnAxis(Axis a) const;
    // Where content of this size (without padding) starts along an axis.
    float StartOffset(Axis a, float requiredWithoutPadding) const;
    // Places a child from the top-left corner of this rect (x right, y down), optionally sizing it.
    void SetChildAlongAxis(RectTransform* child, Axis a, float pos, float size, float scale, bool setSize) const;

private:
    float mTotalMin[2] = {0, 0};
    float mTotalPreferred[2] = {0, 0};
    float mTotalFlexible[2] = {0, 0};
};

// Children in a row or a column with spacing. Controlling a child's size uses its layout sizes (min,
// preferred, flexible); force-expand gives every child a flexible share of the space left over.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;
    KF_FIELDS(HorizontalOrVerticalLayoutGroup, padding, childAlignment, spacing, childForceExpandWidth,
              childForceExpandHeight, childControlWidth, childControlHeight, childScaleWidth, childScaleHeight,
              reverseArrangement)

    void AppendLayoutSettings(std::vector<float>& out) const override;

protected:
    void CalcAlongAxis(Axis axis, bool isVertical);
    void SetChildrenAlongAxis(Axis axis, bool isVertical);

private:
    void ChildSizes(RectTransform* child, Axis axis, bool control, bool expand, float& min, float& preferred, float& flexible) const;
    std::vector<RectTransform*> Ordered() const;
};

} // namespace engine::ui
