#pragma once
// The layout pass: top down through a canvas, each rect first picks up a move made through its Transform,
// then its size fitter and layout group set sizes and places, then its Transform is written. It is checked for
// once per frame before rendering and before every pointer hit test, and runs on the root canvases whose
// layout may have changed (the dirty rule in CanvasRegistry.h); Canvas::ForceUpdateCanvases runs it on all.
//
// Layout sizes of an element (the min / preferred / flexible sizes groups and fitters ask for) come from its
// LayoutElement, layout group, text or image: the highest layoutPriority wins, ties take the largest value,
// negative values are unset. Preferred is never below min.
#include "engine/ui/UITypes.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
public:
    // The layout pass over the root canvases whose layout may have changed (see CanvasRegistry.h).
    static void RebuildAll();
    // The next pass lays out the canvas above this object whatever the dirty rule says.
    static void MarkLayoutDirty(const GameObject* object);
    // The pass for one subtree (its root's parent must already be laid out).
    static void Rebuild(GameObject* root);

    static float MinSize(RectTransform* rt, Axis axis);
    static float PreferredSize(RectTransform* rt, Axis axis);
    static float FlexibleSize(RectTransform* rt, Axis axis);
    // True when a LayoutElement asks its group to leave the object alone.
    static bool IgnoresLayout(const RectTransform* rt);
};

} // namespace engine::ui
