/*
 * Turns an image file into a Texture2D. SDL_image decodes the bytes, SDL converts the result to
 * one known layout, and the pixels are copied across before Apply. A step that fails puts its
 * reason in error, if given, and returns null.
 */
#include "engine/render/ImageFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace engine {

TexturePtr ImageFile::Decode(const std::string& path, std::string* error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        if (error) *error = std::string("cannot open: ") + SDL_GetError();
        return nullptr;
    }
    // No type hint: the decoder looks at the bytes.
    SDL_Surface* loaded = IMG_Load_RW(file, 1);
    // The 1 passed above makes IMG_Load_RW close the stream, on failure too, so file is not closed
    // here.
    if (!loaded) {
        if (error) *error = std::string("not an image: ") + IMG_GetError();
        return nullptr;
    }
    // RGBA32 lays the bytes out as R, G, B, A on any byte order, which the x * 4 indexing below
    // relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = std::string("cannot convert: ") + SDL_GetError();
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
            texture->SetPixel(x, y, {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
    }
    SDL_FreeSurface(rgba);
    // With no slash, npos + 1 wraps to 0 and the whole path becomes the name.
    texture->name = path.substr(path.find_last_of('/') + 1);
    texture->Apply();
    return texture;
}

} // namespace engine
