#pragma once
// A sprite drawn in the rect, tinted by its colour. There is no art: the renderer maps the sprite name to a
// placeholder. A filled image shows part of itself: horizontally, vertically, or as a pie slice around a
// corner (90), an edge (180) or the centre (360), starting at fillOrigin.
//   fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left, 1 top-left,
//   2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right,
//   2 top, 3 left.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
KF_UI_ENUM_JSON(ImageType, "Simple", "Sliced", "Tiled", "Filled")
KF_UI_ENUM_JSON(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")

class Image : public Graphic {
public:
    std::string sprite;
    ImageType imageType = ImageType::Simple; // "type" names the component in templates
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    KF_FIELDS_DERIVED(Image, Graphic, sprite, imageType, fillMethod, fillAmount, fillOrigin, fillClockwise, preserveAspect)

    // A picture made at run time (a captured avatar): drawn instead of the placeholder while set. The image
    // keeps it, and so its texture, alive.
    SpritePtr runtimeSprite;

    void SetSprite(std::string name) {
        sprite = std::move(name);
        runtimeSprite.reset();
    }
    void SetSprite(SpritePtr picture) {
        sprite = picture ? picture->name : std::string();
        runtimeSprite = std::move(picture);
    }
    void SetFillAmount(float amount);

    // Native sprite size from the placeholder table (assets/UI/Sprites.json), or nullopt.
    std::optional<glm::vec2> SpriteSize() const;
    // Sizes the rect to the sprite's native size (nothing when the size is unknown).
    void SetNativeSize();

    Rect DrawRectFor(const Rect& rect) const override;
    // The visible part in unit coordinates of DrawRect (0-1, y up) as a convex polygon, points in order
    // (a fan from the first point for radial fills): the unit square when the image is not filled, empty when
    // nothing shows.
    std::vector<glm::vec2> FillPolygon() const;
};

} // namespace engine::ui
