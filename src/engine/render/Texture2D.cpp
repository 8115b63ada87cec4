/*
 * Holds an RGBA image in main memory, fills it pixel by pixel or from the active render target,
 * and turns it into PNG bytes or a PNG file. Both PNG routes copy the pixels into a temporary SDL
 * surface and free it before returning. Pixel writes leave the version alone, so a caller must
 * finish its edits with Apply() for renderers to upload them.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
std::atomic<int> gLive{0};
std::atomic<uint64_t> gNextId{1};

// An RGBA32 surface over a copy of the pixels (SDL_image writes surfaces); null on failure.
SDL_Surface* ToSurface(int w, int h, const std::vector<glm::u8vec4>& pixels, std::string* error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = std::string("cannot make an image surface: ") + SDL_GetError();
        return nullptr;
    }
    // Copied row by row because the surface's pitch may exceed w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch), &pixels[size_t(y) * size_t(w)],
                    size_t(w) * 4);
    return s;
}
} // namespace

// Sizes below 1 become 1, so there is at least one pixel and the clamps in GetPixel have a valid
// range.
Texture2D::Texture2D(int width, int height)
    : mWidth(std::max(1, width)), mHeight(std::max(1, height)), mPixels(size_t(mWidth) * size_t(mHeight)),
      mId(gNextId++) {
    ++gLive;
}

Texture2D::~Texture2D() { --gLive; }

int Texture2D::LiveCount() { return gLive.load(); }

glm::u8vec4 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, mWidth - 1);
    y = std::clamp(y, 0, mHeight - 1);
    return mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
}

void Texture2D::SetPixel(int x, int y, glm::u8vec4 color) {
    // Writes outside the image are dropped, while GetPixel clamps to the edge; ReadPixels relies
    // on this to cut its destination.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    mPixels[size_t(y) * size_t(mWidth) + size_t(x)] = color;
}

bool Texture2D::ReadPixels(int x, int y, int width, int height, int destX, int destY) {
    const RenderTexturePtr source = RenderTexture::Active();
    if (!source) return false;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const int sx = x + col, sy = y + row;
            // Skipped pixels keep their old destination colour: with a source 4 wide, x = 2 and
            // width = 4, only the first two columns are copied.
            if (sx < 0 || sy < 0 || sx >= source->Width() || sy >= source->Height()) continue;
            SetPixel(destX + col, destY + row, source->Pixels()[size_t(sy) * size_t(source->Width()) + size_t(sx)]);
        }
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG(std::string* error) const {
    std::vector<uint8_t> out;
    SDL_Surface* s = ToSurface(mWidth, mHeight, mPixels, error);
    if (!s) return out;
    // SDL has no growing memory stream: a buffer larger than any PNG of the image (raw pixels plus headers).
    std::vector<uint8_t> buffer(size_t(mWidth) * size_t(mHeight) * 4 + 4096);
    SDL_RWops* mem = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    // The 0 keeps the stream open, so its position can be read below as the PNG's length.
    if (mem && IMG_SavePNG_RW(s, mem, 0) == 0) {
        const Sint64 size = SDL_RWtell(mem);
        if (size > 0) out.assign(buffer.begin(), buffer.begin() + size);
    } else if (error) {
        *error = std::string("cannot encode the image: ") + SDL_GetError();
    }
    if (mem) SDL_RWclose(mem);
    SDL_FreeSurface(s);
    return out;
}

bool Texture2D::SavePng(const std::string& path, std::string* error) const {
    SDL_Surface* s = ToSurface(mWidth, mHeight, mPixels, error);
    if (!s) return false;
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

} // namespace engine
