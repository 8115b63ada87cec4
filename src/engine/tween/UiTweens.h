#pragma once
// Tween shortcuts on UI widgets: colour and alpha of any graphic, a canvas group's alpha, an image's fill,
// a rect transform's size, anchored position and pivot, and a text revealed character by character.
// Widget tweens are keyed by the widget (Tweens::Kill(image)); rect transform tweens by the rect transform's
// object, as transform tweens are (Tweens::Kill(rectTransform) and Tweens::Kill(object) are the same).
#include <algorithm>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/TextTween.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Color.h"

namespace engine {

namespace ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;
} // namespace ui

// Colours blend channel by channel; an overshooting ease is held inside 0..1.
template <> struct TweenValue<ui::Color> {
    static ui::Color Add(const ui::Color& a, const ui::Color& b) {
        return {std::clamp(a.r + b.r, 0.0f, 1.0f), std::clamp(a.g + b.g, 0.0f, 1.0f), std::clamp(a.b + b.b, 0.0f, 1.0f),
                std::clamp(a.a + b.a, 0.0f, 1.0f)};
    }
    static ui::Color Lerp(const ui::Color& a, const ui::Color& b, float t) {
        auto ch = [t](float x, float y) { return std::clamp(x + (y - x) * t, 0.0f, 1.0f); };
        return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
    }
    static float Distance(const ui::Color& a, const ui::Color& b) { return glm::length(b.ToVec4() - a.ToVec4()); }
};

class UiTweens {
public:
    static TweenerPtr<ui::Color> Color(ui::Graphic& graphic, const ui::Color& end, float duration);
    // The colour's alpha only.
    static TweenerPtr<float> Fade(ui::Graphic& graphic, float endAlpha, float duration);
    static TweenerPtr<float> Fade(ui::CanvasGroup& group, float endAlpha, float duration);
    static TweenerPtr<float> FillAmount(ui::Image& image, float end, float duration);

    // The rect's laid-out width / height (kept anchors, as RectTransform::SetWidth does).
    static TweenerPtr<float> Width(ui::RectTransform& rect, float end, float duration);
    static TweenerPtr<float> Height(ui::RectTransform& rect, float end, float duration);
    static TweenerPtr<glm::vec2> SizeDelta(ui::RectTransform& rect, const glm::vec2& end, float duration);
    static TweenerPtr<glm::vec2> AnchorPos(ui::RectTransform& rect, const glm::vec2& end, float duration);
    static TweenerPtr<float> AnchorPosX(ui::RectTransform& rect, float end, float duration);
    static TweenerPtr<float> AnchorPosY(ui::RectTransform& rect, float end, float duration);
    static TweenerPtr<glm::vec2> Pivot(ui::RectTransform& rect, const glm::vec2& end, float duration);

    // Reveals `endText` over the label's current text; rich-text tags count as the label does.
    static std::shared_ptr<TextTween> Text(ui::Text& label, std::string endText, float duration);
};

} // namespace engine
