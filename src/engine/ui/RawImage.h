#pragma once
// A texture by name drawn in the rect through a window of its texture coordinates (uvRect); moving the
// window scrolls the texture.
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    KF_FIELDS_DERIVED(RawImage, Graphic, texture, uvRect)

    // A texture made at run time, drawn instead of the placeholder while set (and kept alive).
    TexturePtr runtimeTexture;

    void SetTexture(std::string name) {
        texture = std::move(name);
        runtimeTexture.reset();
    }
    void SetTexture(TexturePtr picture) {
        texture = picture ? picture->name : std::string();
        runtimeTexture = std::move(picture);
    }
    void SetUVRect(const Rect& r) { uvRect = r; }
};

} // namespace engine::ui
