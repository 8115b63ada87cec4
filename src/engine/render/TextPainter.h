#pragma once
// Text drawn with SDL_ttf through the UI's font cache (the same faces and sizes layout measures with). Lines
// are rendered once into white textures and cached, then tinted per draw; textures unused for a while are
// dropped at the end of a frame. When a font cannot be opened its text is skipped and measuring falls back
// to an estimate, so layouts still work.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"
#include "engine/ui/FontCache.h"

struct SDL_Texture;

namespace engine {

class Renderer;

class TextPainter {
public:
    // The same values as ui::FontStyle.
    enum Style : int { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

    // A block of text laid out inside a rectangle.
    struct Box {
        PixelRect rect;
        int size = 24;           // pixel size of the font
        int style = Regular;
        glm::vec4 color{1.0f};
        float alignX = 0.5f;     // 0 left, 0.5 centre, 1 right
        float alignY = 0.5f;     // 0 top, 0.5 middle, 1 bottom
        bool wrap = true;        // break long lines at spaces
        bool shrinkToFit = true; // lower the size (down to minSize) until the text fits
        int minSize = 6;
        float lineSpacing = 1.0f;
    };

    explicit TextPainter(Renderer& renderer);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    static constexpr const char* kDefaultFace = ui::FontCache::kDefaultFace;

    glm::ivec2 Measure(std::string_view text, int pixelSize, int style = Regular, const std::string& face = kDefaultFace);
    int LineHeight(int pixelSize, int style = Regular, const std::string& face = kDefaultFace);
    // Pixels from the top of a drawn line to its baseline.
    int Ascent(int pixelSize, int style = Regular, const std::string& face = kDefaultFace);
    // One line with its top-left corner at pos; returns the width drawn.
    float DrawLine(std::string_view text, glm::vec2 topLeft, int pixelSize, int style, const glm::vec4& color,
                   const std::string& face = kDefaultFace);
    // Lines split at '\n' (and wrapped when asked), aligned inside the box. Returns the size used.
    int DrawInBox(std::string_view text, const Box& box);
    // The lines DrawInBox would draw at this size.
    std::vector<std::string> WrapLines(std::string_view text, int pixelSize, int style, float maxWidth, bool wrap);

    // Drops textures unused for kKeepFrames frames.
    void EndFrame();
    size_t CachedTextureCount() const { return mTextures.size(); }

    static constexpr int kKeepFrames = 120;
    static constexpr int kMaxPixelSize = 512;

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        uint64_t lastUsed = 0;
    };

    ui::FontHandle Font(int pixelSize, int style, const std::string& face);
    CachedText* Cached(std::string_view text, int pixelSize, int style, const std::string& face);

    Renderer& mRenderer;
    std::unordered_map<std::string, CachedText> mTextures;
    uint64_t mFrame = 1;
};

} // namespace engine
