/*
 * Makes tweens for UI components by pairing a component's fields with its setter methods and
 * passing both to the Tweens factories, with the component as target. Values are read straight
 * from the component but written through its setters. Rect transform tweens go through RectTween,
 * which looks the component up again at each step; the others keep a plain pointer and depend on
 * the manager's check that the target is alive.
 */
#include "engine/tween/UiTweens.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Rect transform tweens live as long as the rect's object; the component itself is checked at each step.
template <class T, class Get, class Set>
TweenerPtr<T> RectTween(ui::RectTransform& rect, Get get, Set set, const T& end, float duration) {
    // The lambdas hold a Ref instead of a pointer, because the rect component can be gone while
    // its object, and so the tween, still lives.
    Ref<ui::RectTransform> ref(&rect);
    return Tweens::To<T>(
        [ref, get] {
            ui::RectTransform* r = ref.Get();
            // With the rect gone the start value falls back to T{}. It reaches nothing, since the
            // setter below also does nothing then.
            return r ? get(*r) : T{};
        },
        [ref, set](const T& v) {
            if (ui::RectTransform* r = ref.Get()) set(*r, v);
        },
        end, duration, &rect);
}
} // namespace

// Tweens all four channels including alpha, so it should not run together with Fade on the same
// graphic.
TweenerPtr<ui::Color> UiTweens::Color(ui::Graphic& graphic, const ui::Color& end, float duration) {
    ui::Graphic* g = &graphic;
    return Tweens::To<ui::Color>([g] { return g->color; }, [g](const ui::Color& c) { g->SetColor(c); }, end, duration, g);
}

// Passes only the alpha to the graphic, read from its colour when the tween starts.
TweenerPtr<float> UiTweens::Fade(ui::Graphic& graphic, float endAlpha, float duration) {
    ui::Graphic* g = &graphic;
    return Tweens::To<float>([g] { return g->color.a; }, [g](const float& a) { g->SetAlpha(a); }, endAlpha, duration, g);
}

// Fades through the group's own alpha and leaves the colours of individual graphics alone.
TweenerPtr<float> UiTweens::Fade(ui::CanvasGroup& group, float endAlpha, float duration) {
    ui::CanvasGroup* g = &group;
    return Tweens::To<float>([g] { return g->alpha; }, [g](const float& a) { g->SetAlpha(a); }, endAlpha, duration, g);
}

TweenerPtr<float> UiTweens::FillAmount(ui::Image& image, float end, float duration) {
    ui::Image* i = &image;
    // Only the end is limited: 1.5 becomes 1. An overshooting ease can still hand the setter
    // values outside 0..1 on the way.
    return Tweens::To<float>([i] { return i->fillAmount; }, [i](const float& f) { i->SetFillAmount(f); }, std::clamp(end, 0.0f, 1.0f),
                             duration, i);
}

// Works on the width as Width() reports it and SetWidth takes it, whereas SizeDelta tweens the
// stored sizeDelta field.
TweenerPtr<float> UiTweens::Width(ui::RectTransform& rect, float end, float duration) {
    return RectTween<float>(rect, [](ui::RectTransform& r) { return r.Width(); }, [](ui::RectTransform& r, float w) { r.SetWidth(w); },
                            end, duration);
}

TweenerPtr<float> UiTweens::Height(ui::RectTransform& rect, float end, float duration) {
    return RectTween<float>(rect, [](ui::RectTransform& r) { return r.Height(); }, [](ui::RectTransform& r, float h) { r.SetHeight(h); },
                            end, duration);
}

TweenerPtr<glm::vec2> UiTweens::SizeDelta(ui::RectTransform& rect, const glm::vec2& end, float duration) {
    return RectTween<glm::vec2>(rect, [](ui::RectTransform& r) { return r.sizeDelta; },
                                [](ui::RectTransform& r, const glm::vec2& v) { r.SetSizeDelta(v); }, end, duration);
}

// Writes both coordinates at each step, so it would override AnchorPosX or AnchorPosY running on
// the same rect.
TweenerPtr<glm::vec2> UiTweens::AnchorPos(ui::RectTransform& rect, const glm::vec2& end, float duration) {
    return RectTween<glm::vec2>(rect, [](ui::RectTransform& r) { return r.anchoredPosition; },
                                [](ui::RectTransform& r, const glm::vec2& v) { r.SetAnchoredPosition(v); }, end, duration);
}

// Sets x alone, so it can be combined with AnchorPosY, for example with a different ease or
// duration for each axis.
TweenerPtr<float> UiTweens::AnchorPosX(ui::RectTransform& rect, float end, float duration) {
    return RectTween<float>(rect, [](ui::RectTransform& r) { return r.anchoredPosition.x; },
                            [](ui::RectTransform& r, float x) { r.SetAnchoredX(x); }, end, duration);
}

TweenerPtr<float> UiTweens::AnchorPosY(ui::RectTransform& rect, float end, float duration) {
    return RectTween<float>(rect, [](ui::RectTransform& r) { return r.anchoredPosition.y; },
                            [](ui::RectTransform& r, float y) { r.SetAnchoredY(y); }, end, duration);
}

TweenerPtr<glm::vec2> UiTweens::Pivot(ui::RectTransform& rect, const glm::vec2& end, float duration) {
    return RectTween<glm::vec2>(rect, [](ui::RectTransform& r) { return r.pivot; },
                                [](ui::RectTransform& r, const glm::vec2& v) { r.SetPivot(v); }, end, duration);
}

std::shared_ptr<TextTween> UiTweens::Text(ui::Text& label, std::string endText, float duration) {
    ui::Text* t = &label;
    // The label's richText flag is read now and fixed for this tween, while its current text is
    // fetched later through the getter.
    return Tweens::Text(t, [t] { return t->text; }, [t](const std::string& s) { t->SetText(s); }, std::move(endText), duration,
                        label.richText);
}

} // namespace engine
