#pragma once
// A texture by name drawn in the rect through a window of its texture coordinates (uvRect); moving the
// window scrolls the texture.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    KF_FIELDS_DERIVED(RawImage, Graphic, texture, uvRect)

    void SetTexture(std::string name) { texture = std::move(name); }
    void SetUVRect(const Rect& r) { uvRect = r; }
};

} // namespace engine::ui
