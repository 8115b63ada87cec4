#pragma once
// Image files decoded into run-time textures with SDL_image, which tells the format from the content (so a
// PNG saved under any extension decodes).
#include <string>

#include "engine/render/Texture2D.h"

namespace engine {

class ImageFile {
public:
    // The picture, or null and *error.
    static TexturePtr Decode(const std::string& path, std::string* error = nullptr);
};

} // namespace engine
