/*
 * Draws coloured shapes and textures through an SDL renderer, into either an in-memory surface or
 * a window. Fills are queued as triangles in mVertices and mIndices, and Flush sends them as one
 * batch. Work that depends on drawing order or SDL state flushes first: a clip change, a texture,
 * a direct pixel write, a read-back. BeginFrame opens a frame with an empty clip stack and fresh
 * statistics, and Present closes it. Uploaded textures are cached by texture id and dropped once
 * they go unused.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstring>
#include <limits>

#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/TextPainter.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Bytes in memory run R, G, B, A on any byte order. FillExact and ReadPixel index channels as 0 to
// 3, and ReadPixels copies straight into u8vec4, so another format would break them.
constexpr Uint32 kHeadlessFormat = SDL_PIXELFORMAT_RGBA32;

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Clamps first, so out-of-range colours saturate instead of wrapping; 0.5 becomes 127.5 and rounds
// to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

SDL_Color Renderer::ToSdl(const glm::vec4& c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        SetError(error, "headless image size out of range: " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    // From here on an early return is enough to clean up, because the destructor frees whichever
    // of the surface and renderer already exist.
    std::unique_ptr<Renderer> r(new Renderer());
    r->mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kHeadlessFormat);
    if (!r->mSurface) {
        SetError(error, std::string("cannot create the headless image: ") + SDL_GetError());
        return nullptr;
    }
    r->mRenderer = SDL_CreateSoftwareRenderer(r->mSurface);
    if (!r->mRenderer) {
        SetError(error, std::string("cannot create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    if (!r->InitCommon(error)) return nullptr;
    return r;
}

// The window stays the caller's: the destructor destroys the SDL renderer but not the window.
std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool software, std::string* error) {
    if (!window) {
        SetError(error, "no window to draw into");
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    // Vsync stays off: the loop caps the frame rate itself.
    if (!software) r->mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Reached when software was asked for and also when the accelerated renderer could not be
    // created.
    if (!r->mRenderer) r->mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->mRenderer) {
        SetError(error, std::string("cannot create a window renderer: ") + SDL_GetError());
        return nullptr;
    }
    if (!r->InitCommon(error)) return nullptr;
    return r;
}

// Shared by both factories and by Resize, so whatever must be set up again for a new SDL renderer
// belongs here. If SDL cannot tell the output size, a headless renderer takes it from its surface.
bool Renderer::InitCommon(std::string* /*error*/) {
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    if (SDL_GetRendererOutputSize(mRenderer, &mWidth, &mHeight) != 0 && mSurface) {
        mWidth = mSurface->w;
        mHeight = mSurface->h;
    }
    mText = std::make_unique<TextPainter>(*this);
    return true;
}

// The order matters: textures go before the SDL renderer that owns them, and the renderer before
// the surface it draws into.
Renderer::~Renderer() {
    DropTextures();
    mText.reset(); // its textures belong to the SDL renderer
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
}

bool Renderer::Resize(int width, int height, std::string* error) {
    if (!IsHeadless()) {
        SetError(error, "only a headless renderer can be resized; resize the window instead");
        return false;
    }
    if (width == mWidth && height == mHeight) return true;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        SetError(error, "headless image size out of range: " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    // The new surface and renderer are made before the old ones are touched, so a failure leaves
    // this renderer usable at its old size.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kHeadlessFormat);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        SetError(error, std::string("cannot create the headless image: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // Cached text textures belong to the old SDL renderer and go with it.
    DropTextures();
    mText.reset();
    SDL_DestroyRenderer(mRenderer);
    SDL_FreeSurface(mSurface);
    mSurface = surface;
    mRenderer = renderer;
    // Clips and queued shapes were meant for the old image, so they are discarded, not drawn.
    // Dropped textures are uploaded again by the next DrawTexture that needs them.
    mClips.clear();
    mVertices.clear();
    mIndices.clear();
    return InitCommon(error);
}

void Renderer::BeginFrame() {
    // Leftover shapes are drawn while the old clip is still set.
    Flush();
    ++mFrame;
    // Textures not drawn for a while are let go (their Texture2D may be gone).
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // A texture last drawn in frame 10 is destroyed when frame 131 begins.
        if (mFrame - it->second.lastFrame > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
    // A window may have changed size since the last frame. This has to come before ApplyClip and
    // any drawing, since culling and clips use mWidth and mHeight.
    if (!IsHeadless()) SDL_GetRendererOutputSize(mRenderer, &mWidth, &mHeight);
    mClips.clear();
    ApplyClip();
    mStats = Stats{};
}

// Queued shapes are dropped without being drawn. Every clip change flushes, so they were all added
// under the current clip, and the clear covers whatever they would have touched.
void Renderer::Clear(const glm::vec4& color) {
    mVertices.clear();
    mIndices.clear();
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
    // Clear ignores the clip rectangle in SDL; honour ours by filling instead when one is set.
    if (mClips.empty()) {
        SDL_RenderClear(mRenderer);
    } else {
        // Blending is switched off so that a translucent colour replaces the pixels, as
        // SDL_RenderClear does, and the old mode is put back afterwards.
        SDL_BlendMode old;
        SDL_GetRenderDrawBlendMode(mRenderer, &old);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_FRect all{0.0f, 0.0f, float(mWidth), float(mHeight)};
        SDL_RenderFillRectF(mRenderer, &all);
        SDL_SetRenderDrawBlendMode(mRenderer, old);
    }
}

void Renderer::Present() {
    Flush();
    if (mText) mText->EndFrame();
    SDL_RenderPresent(mRenderer);
}

// Sends the queue as one untextured draw call and empties it. Safe to call with nothing queued: no
// batch is counted then.
void Renderer::Flush() {
    if (!mIndices.empty()) {
        SDL_RenderGeometry(mRenderer, nullptr, mVertices.data(), int(mVertices.size()), mIndices.data(),
                           int(mIndices.size()));
        ++mStats.batches;
        mStats.triangles += int(mIndices.size() / 3);
    }
    mVertices.clear();
    mIndices.clear();
}

// Queues a convex polygon as triangles that all share its first point; four points give the
// indices 0,1,2 and 0,2,3. Fully transparent shapes are skipped, as they would change nothing.
void Renderer::AddTriangleFan(const glm::vec2* p, size_t n, SDL_Color color) {
    if (n < 3 || color.a == 0) return;
    // Indices count from the start of the batch, so they must be offset by the vertices already
    // queued.
    int base = int(mVertices.size());
    for (size_t i = 0; i < n; ++i) mVertices.push_back(SDL_Vertex{SDL_FPoint{p[i].x, p[i].y}, color, SDL_FPoint{0, 0}});
    for (size_t i = 1; i + 1 < n; ++i) {
        mIndices.push_back(base);
        mIndices.push_back(base + int(i));
        mIndices.push_back(base + int(i) + 1);
    }
    // Keep batches bounded so one call never grows without limit.
    if (mIndices.size() > 60000) Flush();
}

void Renderer::FillRect(const PixelRect& rect, const glm::vec4& color) {
    if (rect.Empty() || !IsVisible(rect)) return;
    glm::vec2 pts[4] = {{rect.x, rect.y}, {rect.Right(), rect.y}, {rect.Right(), rect.Bottom()}, {rect.x, rect.Bottom()}};
    AddTriangleFan(pts, 4, ToSdl(color));
}

// The border lies inside the rectangle. The side bars run between the top and bottom ones, so a
// translucent colour is not blended twice at the corners.
void Renderer::DrawRectOutline(const PixelRect& r, float t, const glm::vec4& color) {
    if (r.Empty() || t <= 0.0f) return;
    // Keeps opposite bars from overlapping: a 10x4 rectangle with t = 3 is drawn with t = 2, which
    // fills it, and the side bars, now of height 0, are skipped by FillRect.
    t = std::min({t, r.w * 0.5f, r.h * 0.5f});
    FillRect({r.x, r.y, r.w, t}, color);
    FillRect({r.x, r.Bottom() - t, r.w, t}, color);
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, color);
    FillRect({r.Right() - t, r.y + t, t, r.h - 2 * t}, color);
}

void Renderer::FillConvexPolygon(const glm::vec2* points, size_t count, const glm::vec4& color) {
    if (count < 3) return;
    // The bounding box is worked out only when a clip is set; otherwise SDL cuts off what lies
    // outside the image.
    if (!mClips.empty()) {
        glm::vec2 lo = points[0], hi = points[0];
        for (size_t i = 1; i < count; ++i) {
            lo = glm::min(lo, points[i]);
            hi = glm::max(hi, points[i]);
        }
        // The extra pixel keeps shapes that merely touch the left or top edge of the clip.
        if (!IsVisible({lo.x, lo.y, hi.x - lo.x + 1.0f, hi.y - lo.y + 1.0f})) return;
    }
    AddTriangleFan(points, count, ToSdl(color));
}

// Takes points relative to origin. In exact mode they stay relative down to the pixel test;
// otherwise they are shifted into a copy and join the normal batch.
void Renderer::FillConvexPolygonAround(glm::vec2 origin, const glm::vec2* points, size_t count, const glm::vec4& color) {
    if (count < 3) return;
    if (mExactFill) {
        FillExact(origin, points, count, ToSdl(color));
        return;
    }
    std::vector<glm::vec2> absolute(points, points + count);
    for (glm::vec2& p : absolute) p += origin;
    FillConvexPolygon(absolute.data(), absolute.size(), color);
}

// Fills a convex polygon by writing to mSurface directly, so it needs a surface and at least three
// points. For each pixel row it finds the span between the leftmost and rightmost edge crossing,
// then blends the pixels whose centres lie in it.
void Renderer::FillExact(glm::vec2 origin, const glm::vec2* p, size_t n, SDL_Color color) {
    if (color.a == 0) return;
    // Both queues, ours and SDL's, must reach the surface first, or earlier shapes would be
    // painted over this one.
    Flush();
    SDL_RenderFlush(mRenderer);
    // The clip as SDL would apply it (whole pixels).
    int cl = 0, ct = 0, cr = mWidth, cb = mHeight;
    // Direct writes bypass SDL's clip rectangle. The rounding matches ApplyClip, so both ways of
    // drawing stop at the same pixel.
    if (!mClips.empty()) {
        const PixelRect& c = mClips.back();
        cl = std::max(0, int(std::lround(c.x)));
        ct = std::max(0, int(std::lround(c.y)));
        cr = std::min(mWidth, int(std::lround(c.Right())));
        cb = std::min(mHeight, int(std::lround(c.Bottom())));
    }
    float ymin = p[0].y, ymax = p[0].y;
    for (size_t i = 1; i < n; ++i) {
        ymin = std::min(ymin, p[i].y);
        ymax = std::max(ymax, p[i].y);
    }
    if (!std::isfinite(ymin) || !std::isfinite(ymax)) return;
    // Pixel indices from floats, kept in range first (a far-off shape must not overflow the conversion).
    const auto toIndex = [](float v) { return int(std::clamp(v, -1.0e6f, 1.0e6f)); };
    // One row of slack on each side covers rounding when origin is added; the test on yc decides
    // which rows count. The columns below work the same way.
    const int rowFrom = std::max(ct, toIndex(std::floor(ymin + origin.y)) - 1);
    const int rowTo = std::min(cb - 1, toIndex(std::ceil(ymax + origin.y)) + 1);
    Uint8* pixels = static_cast<Uint8*>(mSurface->pixels);
    const int a = color.a, inv = 255 - a;
    for (int row = rowFrom; row <= rowTo; ++row) {
        // Everything below is in coordinates relative to the origin, where a mirror image is an exact negation.
        const float yc = (float(row) + 0.5f) - origin.y;
        if (yc < ymin || yc > ymax) continue;
        // Starts as an inverted span, so a row that no edge crosses ends with xl > xr and is
        // skipped.
        float xl = std::numeric_limits<float>::max(), xr = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < n; ++i) {
            glm::vec2 e0 = p[i], e1 = p[(i + 1) % n];
            // Neighbouring polygons usually walk a shared edge in opposite directions. Ordering
            // its ends makes the arithmetic the same for both, so rounding opens no gap between
            // them.
            if (e0.y > e1.y || (e0.y == e1.y && e0.x > e1.x)) std::swap(e0, e1); // one form per edge
            if (yc < e0.y || yc > e1.y) continue;
            // A level edge lying exactly on the row's centre line adds its whole length; the
            // formula below would divide by zero.
            if (e0.y == e1.y) {
                xl = std::min(xl, e0.x);
                xr = std::max(xr, e1.x);
                continue;
            }
            const float x = e0.x + (yc - e0.y) * (e1.x - e0.x) / (e1.y - e0.y);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (xl > xr || !std::isfinite(xl) || !std::isfinite(xr)) continue;
        const int colFrom = std::max(cl, toIndex(std::floor(xl + origin.x)) - 1);
        const int colTo = std::min(cr - 1, toIndex(std::ceil(xr + origin.x)) + 1);
        Uint8* line = pixels + size_t(row) * size_t(mSurface->pitch);
        for (int col = colFrom; col <= colTo; ++col) {
            const float xc = (float(col) + 0.5f) - origin.x;
            // Both ends count as inside, so a centre exactly on the border is painted.
            if (xc < xl || xc > xr) continue;
            Uint8* d = line + size_t(col) * 4;
            // Source-over blending in integers, where 127 makes the division round to nearest.
            // Colour 200 at alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150.
            d[0] = Uint8((color.r * a + d[0] * inv + 127) / 255);
            d[1] = Uint8((color.g * a + d[1] * inv + 127) / 255);
            d[2] = Uint8((color.b * a + d[2] * inv + 127) / 255);
            d[3] = Uint8(a + (d[3] * inv + 127) / 255);
        }
    }
    ++mStats.batches;
}

// Draws the line as a quad around the segment, at least one pixel thick. For (0,0) to (10,0) with
// thickness 2, n is (0,1) and the quad spans y from -1 to 1. Segments of almost no length are
// skipped, as they have no direction to divide by.
void Renderer::DrawLine(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color) {
    glm::vec2 d = b - a;
    float len = glm::length(d);
    if (len < 1e-4f) return;
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (std::max(thickness, 1.0f) * 0.5f);
    glm::vec2 pts[4] = {a + n, b + n, b - n, a - n};
    FillConvexPolygon(pts, 4, color);
}

// Each clip is cut to the one below it, or to the image, so nesting can only shrink the visible
// area and the top entry alone is enough. Queued shapes are flushed first because they belong to
// the old clip.
void Renderer::PushClip(const PixelRect& rect) {
    Flush();
    mClips.push_back(mClips.empty() ? rect.Intersect(PixelRect{0, 0, float(mWidth), float(mHeight)})
                                    : mClips.back().Intersect(rect));
    ApplyClip();
}

void Renderer::PopClip() {
    // An extra pop is ignored.
    if (mClips.empty()) return;
    Flush();
    mClips.pop_back();
    ApplyClip();
}

PixelRect Renderer::CurrentClip() const {
    return mClips.empty() ? PixelRect{0, 0, float(mWidth), float(mHeight)} : mClips.back();
}

// Rectangles that only touch the clip's edge count as hidden, and an empty clip hides everything.
bool Renderer::IsVisible(const PixelRect& rect) const {
    PixelRect clip = CurrentClip();
    return rect.x < clip.Right() && rect.Right() > clip.x && rect.y < clip.Bottom() && rect.Bottom() > clip.y &&
           !clip.Empty();
}

void Renderer::ApplyClip() {
    if (mClips.empty()) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    const PixelRect& c = mClips.back();
    // The edges are rounded, not the size, so clips that share an edge also share it in pixels:
    // 10.4 to 20.6 becomes 10 to 21, a width of 11.
    int l = int(std::lround(c.x)), t = int(std::lround(c.y));
    int r = int(std::lround(c.Right())), b = int(std::lround(c.Bottom()));
    // SDL reads a 0x0 clip rectangle as "no clipping"; an empty clip must hide everything.
    SDL_Rect rect{l, t, std::max(0, r - l), std::max(0, b - t)};
    if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(mRenderer, &rect);
}

// Returns a new surface that the caller must free, or null with the reason in error.
SDL_Surface* Renderer::CaptureSurface(std::string* error) {
    Flush();
    SDL_RenderFlush(mRenderer);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, kHeadlessFormat);
    if (!out) {
        SetError(error, std::string("cannot allocate the capture image: ") + SDL_GetError());
        return nullptr;
    }
    if (IsHeadless()) {
        SDL_BlitSurface(mSurface, nullptr, out, nullptr);
        return out;
    }
    if (SDL_RenderReadPixels(mRenderer, nullptr, kHeadlessFormat, out->pixels, out->pitch) != 0) {
        SetError(error, std::string("cannot read the window's pixels: ") + SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

// Outside the image the result is transparent black. Each call flushes the queue, so reading many
// pixels is cheaper through ReadPixels.
glm::u8vec4 Renderer::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return glm::u8vec4(0);
    Flush();
    SDL_RenderFlush(mRenderer);
    if (IsHeadless()) {
        const Uint8* row = static_cast<const Uint8*>(mSurface->pixels) + size_t(y) * mSurface->pitch;
        const Uint8* p = row + size_t(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    Uint8 p[4] = {0, 0, 0, 0};
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(mRenderer, &one, kHeadlessFormat, p, 4);
    return {p[0], p[1], p[2], p[3]};
}

bool Renderer::SavePng(const std::string& path, std::string* error) {
    SDL_Surface* image = CaptureSurface(error);
    if (!image) return false;
    // A PNG of the frame as shown: fully opaque, whatever alpha the drawing left in the buffer.
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
    Uint8* px = static_cast<Uint8*>(image->pixels);
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) px[size_t(y) * image->pitch + size_t(x) * 4 + 3] = 255;
    // Opened here so a failure carries the system's reason (SDL's own message leaves it out).
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        // Saved at once, because the calls that follow may change errno.
        const int err = errno;
        SDL_FreeSurface(image);
        SetError(error, "cannot write " + path + ": " + std::strerror(err));
        return false;
    }
    // SDL_TRUE hands the FILE to the stream and the final 1 makes the save close that stream, so
    // no fclose follows.
    int rc = IMG_SavePNG_RW(image, SDL_RWFromFP(file, SDL_TRUE), 1);
    SDL_FreeSurface(image);
    if (rc != 0) {
        SetError(error, "cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

// Must run while mRenderer is still alive, since destroying it frees its textures as well.
void Renderer::DropTextures() {
    for (auto& [id, t] : mTextures) SDL_DestroyTexture(t.texture);
    mTextures.clear();
}

bool Renderer::ReadPixels(std::vector<glm::u8vec4>& out, std::string* error) {
    Flush();
    SDL_RenderFlush(mRenderer);
    out.resize(size_t(mWidth) * size_t(mHeight));
    if (IsHeadless()) {
        // Copied row by row because the surface may pad its rows, while out is tightly packed.
        for (int y = 0; y < mHeight; ++y)
            std::memcpy(&out[size_t(y) * size_t(mWidth)], static_cast<const Uint8*>(mSurface->pixels) + size_t(y) * mSurface->pitch,
                        size_t(mWidth) * 4);
        return true;
    }
    if (SDL_RenderReadPixels(mRenderer, nullptr, kHeadlessFormat, out.data(), mWidth * 4) != 0) {
        SetError(error, std::string("cannot read the pixels: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Draws at once instead of queueing. source is x, y, width and height in texels, and corners must
// follow the order of uv below: top-left, top-right, bottom-right, bottom-left of the source.
void Renderer::DrawTexture(const Texture2D& texture, const glm::vec4& source, const glm::vec2 corners[4],
                           const glm::vec4& tint) {
    // Shapes queued earlier must be drawn first to stay underneath.
    Flush();
    UploadedTexture& up = mTextures[texture.Id()];
    // Uploads on first use and again whenever the version differs from the cached one. The old SDL
    // texture is replaced whole, so a change of size needs no special case.
    if (!up.texture || up.version != texture.Version()) {
        if (up.texture) SDL_DestroyTexture(up.texture);
        up.texture = SDL_CreateTexture(mRenderer, kHeadlessFormat, SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height());
        if (!up.texture) {
            Log::Error("render: cannot upload texture \"", texture.name, "\": ", SDL_GetError());
            // The lookup above has already inserted an entry; removing it leaves no null texture
            // in the cache, and the next draw tries again.
            mTextures.erase(texture.Id());
            return;
        }
        SDL_UpdateTexture(up.texture, nullptr, texture.Pixels().data(), texture.Width() * 4);
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        up.version = texture.Version();
    }
    up.lastFrame = mFrame;
    const float w = float(texture.Width()), h = float(texture.Height());
    // Texels become fractions of the texture: source (16, 8, 32, 16) in a 64x32 texture runs from
    // 0.25 to 0.75 both ways.
    const glm::vec2 uv[4] = {{source.x / w, source.y / h},
                             {(source.x + source.z) / w, source.y / h},
                             {(source.x + source.z) / w, (source.y + source.w) / h},
                             {source.x / w, (source.y + source.w) / h}};
    const SDL_Color c = ToSdl(tint);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{corners[i].x, corners[i].y}, c, {uv[i].x, uv[i].y}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, up.texture, v, 4, indices, 6);
}

} // namespace engine
