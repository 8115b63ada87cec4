/*
 * Measures, wraps and draws text through cached white textures. Sizes are clamped before fonts are
 * fetched or cache keys built, so measuring and drawing agree. DrawInBox wraps and shrinks the
 * text, then hands each line to DrawLine, which takes its texture from the cache and tints it. The
 * frame counter stamps each use, and EndFrame must run once per frame for old textures to expire.
 */
#include "engine/render/TextPainter.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Rough size of a line when no font is available, so layouts stay sensible.
glm::ivec2 EstimateSize(std::string_view text, int size) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes. Five characters at size
    // 20 give 55 by 23.
    int chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return {int(std::lround(chars * size * 0.55)), int(std::lround(size * 1.17))};
}

int ClampSize(int size) { return std::clamp(size, 1, TextPainter::kMaxPixelSize); }

} // namespace

TextPainter::TextPainter(Renderer& renderer) : mRenderer(renderer) {}

// The textures belong to the SDL renderer, so this has to run while that renderer still exists.
TextPainter::~TextPainter() {
    for (auto& [key, entry] : mTextures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

ui::FontHandle TextPainter::Font(int pixelSize, int style, const std::string& face) {
    return ui::FontCache::I().Get(face, ClampSize(pixelSize), ui::FontStyle(style & 3));
}

glm::ivec2 TextPainter::Measure(std::string_view text, int pixelSize, int style, const std::string& face) {
    pixelSize = ClampSize(pixelSize);
    ui::FontHandle font = Font(pixelSize, style, face);
    if (!font) return EstimateSize(text, pixelSize);
    // Empty text has no width but keeps the font's height, so a blank line still takes up room.
    if (text.empty()) return {0, TTF_FontHeight(font.get())};
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font.get(), s.c_str(), &w, &h) != 0) return EstimateSize(text, pixelSize);
    return {w, h};
}

int TextPainter::LineHeight(int pixelSize, int style, const std::string& face) {
    pixelSize = ClampSize(pixelSize);
    ui::FontHandle font = Font(pixelSize, style, face);
    return font ? TTF_FontLineSkip(font.get()) : EstimateSize("", pixelSize).y;
}

int TextPainter::Ascent(int pixelSize, int style, const std::string& face) {
    return int(std::lround(ui::FontCache::I().Metrics(face, ClampSize(pixelSize), ui::FontStyle(style & 3)).ascent));
}

// Returns null when the font, surface or texture fails. Failures are not stored, so the next draw
// tries again. The pointer stays valid until EndFrame drops the entry, because map growth does not
// move elements.
TextPainter::CachedText* TextPainter::Cached(std::string_view text, int pixelSize, int style, const std::string& face) {
    std::string key = face;
    key += '|';
    // Style takes the low two bits, so size and style share one number without clashing: size 24
    // in bold is 97. Colour is left out because tinting happens per draw.
    key += std::to_string(pixelSize * 4 + (style & 3));
    key += '|';
    key += text;
    auto it = mTextures.find(key);
    if (it != mTextures.end()) {
        it->second.lastUsed = mFrame;
        return &it->second;
    }
    ui::FontHandle font = Font(pixelSize, style, face);
    if (!font) return nullptr;
    std::string s(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font.get(), s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(mRenderer.Native(), surface);
    CachedText entry{texture, surface->w, surface->h, mFrame};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &mTextures.emplace(std::move(key), entry).first->second;
}

float TextPainter::DrawLine(std::string_view text, glm::vec2 topLeft, int pixelSize, int style, const glm::vec4& color,
                            const std::string& face) {
    if (text.empty() || color.a <= 0.0f) return 0.0f;
    pixelSize = ClampSize(pixelSize);
    CachedText* t = Cached(text, pixelSize, style, face);
    if (!t) return 0.0f;
    // Whole pixels keep the glyphs sharp; a fractional position would resample the texture.
    SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y), float(t->w), float(t->h)};
    // Text out of view still reports its width, so a caller's layout does not depend on
    // visibility.
    if (!mRenderer.IsVisible({dst.x, dst.y, dst.w, dst.h})) return float(t->w);
    mRenderer.Flush(); // keep the order of batched shapes and this text
    SDL_Color c = Renderer::ToSdl(color);
    // The modulation stays on the shared texture, so colour and alpha are both set on each draw.
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    SDL_RenderCopyF(mRenderer.Native(), t->texture, nullptr, &dst);
    mRenderer.CountText();
    return float(t->w);
}

std::vector<std::string> TextPainter::WrapLines(std::string_view text, int pixelSize, int style, float maxWidth,
                                                bool wrap) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Runs once per paragraph. Empty text gives one empty line, and a trailing newline adds an
    // empty last line.
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!wrap || para.empty() || Measure(para, pixelSize, style).x <= maxWidth) {
            lines.emplace_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // Greedy fill: if "one two" fits but "one two three" does not, "one two" is stored
                // and "three" starts the next line. The empty-line test lets a word wider than the
                // box stand alone, unbroken.
                if (!line.empty() && Measure(candidate, pixelSize, style).x > maxWidth) {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            lines.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

int TextPainter::DrawInBox(std::string_view text, const Box& box) {
    if (text.empty() || box.rect.Empty()) return box.size;
    int size = std::clamp(box.size, 1, kMaxPixelSize);
    // Held at or below the starting size, so a large minimum cannot raise it.
    int minSize = std::clamp(box.minSize, 1, size);
    std::vector<std::string> lines;
    float lineHeight = 0.0f;
    // Each smaller size is wrapped again, since narrower glyphs change the breaks. Sizes go 24,
    // 21, 18 and so on; the cast rounds down, so the loop reaches minSize and ends. Text that is
    // still too big there is drawn anyway and overflows.
    while (true) {
        lines = WrapLines(text, size, box.style, box.rect.w, box.wrap);
        lineHeight = float(LineHeight(size, box.style)) * box.lineSpacing;
        if (!box.shrinkToFit || size <= minSize) break;
        float widest = 0.0f;
        for (auto& l : lines) widest = std::max(widest, float(Measure(l, size, box.style).x));
        if (widest <= box.rect.w && lineHeight * float(lines.size()) <= box.rect.h) break;
        size = std::max(minSize, int(size * 0.9f));
    }
    float total = lineHeight * float(lines.size());
    // The spare height is shared out by alignY: 100 high with 60 of text at 0.5 starts 20 down.
    // Overflowing text makes this negative and spills past both edges when centred.
    float y = box.rect.y + (box.rect.h - total) * box.alignY;
    for (auto& l : lines) {
        float w = float(Measure(l, size, box.style).x);
        float x = box.rect.x + (box.rect.w - w) * box.alignX;
        DrawLine(l, {x, y}, size, box.style, box.color);
        y += lineHeight;
    }
    return size;
}

void TextPainter::EndFrame() {
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // A texture last used in frame 10 goes at the end of frame 131, the first time the gap
        // exceeds 120.
        if (mFrame - it->second.lastUsed > uint64_t(kKeepFrames)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
    ++mFrame;
}

} // namespace engine
