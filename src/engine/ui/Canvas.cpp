/*
 * Works out how many window pixels make one canvas unit, and keeps the engine's canvas registry in
 * step with each canvas's lifetime. The outermost canvas alone settles the scale: a nested one
 * hands ScaleFactor up to it, and its settings and the window size go into the static
 * ComputeScaleFactor. CanvasSize then divides the window by that scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(Canvas)

bool Canvas::IsRootCanvas() const {
    const GameObject* o = GetGameObject();
    if (!o) return false;
    for (const GameObject* p = o->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* found = this;
    if (const GameObject* o = GetGameObject())
        for (const GameObject* p = o->Parent(); p; p = p->Parent())
            if (auto* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

float Canvas::ComputeScaleFactor(glm::vec2 screen, ScaleMode mode, glm::vec2 reference, ScreenMatchMode match,
                                 float matchWidthOrHeight, float constantFactor) {
    if (mode == ScaleMode::ConstantPixelSize) return constantFactor > 0.0f ? constantFactor : 1.0f;
    // A zero-sized window or reference would end in a division by zero or a logarithm of 0, so the
    // scale falls back to 1.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float wx = screen.x / reference.x;
    const float hy = screen.y / reference.y;
    switch (match) {
    // A 1920x1200 window over 1920x1080 gives ratios of 1 and about 1.11. Expand takes 1, for a
    // canvas of 1920x1200 units; Shrink takes 1.11, for about 1728x1080, less than the reference
    // width.
    case ScreenMatchMode::Expand: return std::min(wx, hy);
    case ScreenMatchMode::Shrink: return std::max(wx, hy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        // A blend in log space, so halfway between "twice as wide" and "half as high" is 1.
        const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        const float logScale = std::log2(wx) + (std::log2(hy) - std::log2(wx)) * t;
        return std::pow(2.0f, logScale);
    }
    }
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas()->ScaleFactor();
    return ComputeScaleFactor(UIContext::ScreenSize(), uiScaleMode, referenceResolution, screenMatchMode,
                              matchWidthOrHeight, scaleFactor);
}

glm::vec2 Canvas::CanvasSize() const {
    const float s = ScaleFactor();
    return UIContext::ScreenSize() / (s > 0.0f ? s : 1.0f);
}

Rect Canvas::PixelRect() const {
    const glm::vec2 size = UIContext::ScreenSize();
    return {0.0f, 0.0f, size.x, size.y};
}

void Canvas::ForceUpdateCanvases() {
    if (Engine::Current()) UIContext::Current().Canvases().Layout(true);
}

void Canvas::Awake() {
    RectTransform::Ensure(GetGameObject());
    UIContext::Current().Canvases().Add(this); // also installs the layout pass for this engine
}

void Canvas::OnDestroy() {
    // Without a current engine or a UIContext service there is no registry to leave.
    if (Engine* e = Engine::Current())
        if (UIContext* context = e->GetService<UIContext>()) context->Canvases().Remove(this);
}

} // namespace engine::ui
