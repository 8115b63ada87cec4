#pragma once
// Draws 2D primitives with SDL_Renderer: into a window, or headless into a memory surface through SDL's
// software renderer (needs no display and no video subsystem). Coordinates are output pixels, origin top-left.
// Untextured triangles are batched and sent in one call; anything that changes state (text, clipping,
// reading pixels, presenting) flushes the batch first.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"

namespace engine {

class TextPainter;
class Texture2D;

class Renderer {
public:
    struct Stats {
        int batches = 0;   // geometry calls sent to SDL
        int triangles = 0;
        int texts = 0;     // text textures drawn
    };

    static std::unique_ptr<Renderer> CreateHeadless(int width, int height, std::string* error = nullptr);
    // Accelerated unless software is asked for or no accelerated driver exists.
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool software, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsHeadless() const { return mSurface != nullptr; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // Headless only: a new image of the given size (contents cleared).
    bool Resize(int width, int height, std::string* error = nullptr);

    // Starts a frame: picks up a changed window size, resets the clip stack and the counters.
    void BeginFrame();
    void Clear(const glm::vec4& color);
    void Present();
    void Flush();

    void FillRect(const PixelRect& rect, const glm::vec4& color);
    void DrawRectOutline(const PixelRect& rect, float thickness, const glm::vec4& color);
    // Points in order around a convex outline (either winding).
    void FillConvexPolygon(const glm::vec2* points, size_t count, const glm::vec4& color);
    void FillConvexPolygon(const std::vector<glm::vec2>& points, const glm::vec4& color) {
        FillConvexPolygon(points.data(), points.size(), color);
    }
    void DrawLine(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color);
    // The same fill with the points given relative to an origin (output pixels). An exact renderer decides
    // coverage in those relative coordinates, so a scene and its mirror image about the origin fill exactly
    // mirrored pixels; otherwise it is FillConvexPolygon.
    void FillConvexPolygonAround(glm::vec2 origin, const glm::vec2* points, size_t count, const glm::vec4& color);
    // Headless only: fill polygons with our own rasterizer (a pixel is covered when its centre lies inside or
    // on the outline, tested exactly) instead of SDL's, whose tie rules are not mirror-symmetric. Captures
    // use it.
    void SetExactFill(bool exact) { mExactFill = exact && IsHeadless(); }
    bool ExactFill() const { return mExactFill; }

    // Clip rectangles nest: each push intersects with the current one.
    void PushClip(const PixelRect& rect);
    void PopClip();
    PixelRect CurrentClip() const;
    // False when the rectangle lies fully outside the current clip, so callers can skip it.
    bool IsVisible(const PixelRect& rect) const;

    TextPainter& Text() { return *mText; }
    SDL_Renderer* Native() const { return mRenderer; }
    const Stats& FrameStats() const { return mStats; }
    void CountText() { ++mStats.texts; }

    // The pixel as RGBA bytes (flushes first).
    glm::u8vec4 ReadPixel(int x, int y);
    // The whole image as RGBA bytes, top row first, alpha as drawn (flushes first).
    bool ReadPixels(std::vector<glm::u8vec4>& out, std::string* error = nullptr);

    // A run-time texture (uploaded once per version, cached while it lives) drawn over a quad given by its
    // four corners in output pixels (top-left, top-right, bottom-right, bottom-left), from the source
    // rectangle (texture pixels, origin top-left), tinted.
    void DrawTexture(const Texture2D& texture, const glm::vec4& source, const glm::vec2 corners[4], const glm::vec4& tint);
    // Writes the current image as a PNG file.
    bool SavePng(const std::string& path, std::string* error = nullptr);

    static SDL_Color ToSdl(const glm::vec4& color);

private:
    Renderer() = default;
    bool InitCommon(std::string* error);
    void ApplyClip();
    void AddTriangleFan(const glm::vec2* points, size_t count, SDL_Color color);
    // A copy of the image as an RGBA32 surface.
    SDL_Surface* CaptureSurface(std::string* error);

    SDL_Surface* mSurface = nullptr;   // headless target, owned
    SDL_Renderer* mRenderer = nullptr; // owned
    int mWidth = 0;
    int mHeight = 0;
    std::vector<PixelRect> mClips;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    std::unique_ptr<TextPainter> mText;
    Stats mStats;
    struct UploadedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int64_t lastFrame = 0;
    };
    std::unordered_map<uint64_t, UploadedTexture> mTextures; // by Texture2D id
    bool mExactFill = false;
    void FillExact(glm::vec2 origin, const glm::vec2* points, size_t count, SDL_Color color);
    int64_t mFrame = 0;
    void DropTextures();
};

} // namespace engine
