#pragma once
// Base of everything the UI draws (Image, RawImage, Text). The colour is the authored colour; the canvas
// colour is a tint widgets lay over it (a button's state colours, a toggle's checkmark alpha) so tweens of
// the colour and widget states never fight. The renderer draws colour x canvas colour x group alpha.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Color.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
public:
    // The one material the renderer knows: the graphic is drawn in grey tones (a claimed or locked item).
    inline static const std::string kGrayscale = "Grayscale";

    Color color;
    // False lets pointers pass through to what is below.
    bool raycastTarget = true;
    // Empty, or kGrayscale; other names draw as the default.
    std::string material;
    KF_FIELDS(Graphic, color, raycastTarget, material)

    void SetColor(const Color& c) { color = c; }
    void SetAlpha(float alpha) { color.a = alpha; }
    void SetRaycastTarget(bool on) { raycastTarget = on; }
    void SetMaterial(std::string name) { material = std::move(name); }
    bool IsGrayscale() const { return material == kGrayscale; }

    const Color& CanvasColor() const { return mCanvasColor; }
    void SetCanvasColor(const Color& c) { mCanvasColor = c; }
    void SetCanvasAlpha(float alpha) { mCanvasColor.a = alpha; }

    RectTransform* GetRectTransform() const;
    // The rectangle drawn, in local space (an image keeping its sprite's aspect shrinks it).
    Rect DrawRect() const;
    // The same for a known rect of the object.
    virtual Rect DrawRectFor(const Rect& rect) const { return rect; }

protected:
    void Awake() override;

private:
    Color mCanvasColor;
};

} // namespace engine::ui
