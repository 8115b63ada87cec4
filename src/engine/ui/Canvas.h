#pragma once
// A screen-space overlay canvas: the root of a UI tree. Its rect covers the window; the reference resolution
// (landscape 1920x1080 by default) is scaled to the window size by the scale mode, so children are laid out
// in reference units. Canvases draw and take input by sorting order (higher on top), ties in hierarchy
// order. A canvas under another canvas belongs to it unless overrideSorting gives it its own order.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
KF_UI_ENUM_JSON(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
KF_UI_ENUM_JSON(ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink")

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // Expand keeps the whole reference area visible in any window shape.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    // 0 matches the width, 1 the height (MatchWidthOrHeight only); between, a logarithmic blend.
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f; // ConstantPixelSize only
    KF_FIELDS(Canvas, sortingOrder, overrideSorting, uiScaleMode, referenceResolution, screenMatchMode,
              matchWidthOrHeight, scaleFactor)

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // True when this canvas draws as its own batch (a root, or a nested canvas with overrideSorting).
    bool IsSortingRoot() const { return overrideSorting || IsRootCanvas(); }

    // Window pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas rect in units (window size / scale factor).
    glm::vec2 CanvasSize() const;
    // The window in pixels: (0, 0, width, height).
    Rect PixelRect() const;

    static float ComputeScaleFactor(glm::vec2 screen, ScaleMode mode, glm::vec2 reference, ScreenMatchMode match,
                                    float matchWidthOrHeight, float constantFactor);
    // Runs the layout pass over every canvas now (layout groups, size fitters, Transform positions).
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace engine::ui
