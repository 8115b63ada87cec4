#include "engine/render/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::string& FontFolderOverride() {
    static std::string folder;
    return folder;
}

int FontKey(int size, int style) { return size * 4 + (style & 3); }

// Rough width of a line when no font is available, so layouts stay sensible.
glm::ivec2 EstimateSize(std::string_view text, int size) {
    int chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return {int(std::lround(chars * size * 0.55)), int(std::lround(size * 1.17))};
}

} // namespace

void TextPainter::FontCloser::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

std::string TextPainter::FontDirectory() {
    if (!FontFolderOverride().empty()) return FontFolderOverride();
    if (const char* env = std::getenv("KF_FONT_DIR"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu";
}

void TextPainter::SetFontDirectory(const std::string& folder) { FontFolderOverride() = folder; }

std::string TextPainter::FontFile(int style) {
    static const char* names[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                   "DejaVuSans-BoldOblique.ttf"};
    return FontDirectory() + "/" + names[style & 3];
}

TextPainter::TextPainter(Renderer& renderer) : mRenderer(renderer) {
    // TTF_Init counts its callers, so every painter may init and quit on its own.
    mTtfReady = TTF_Init() == 0;
    if (!mTtfReady) Log::Error("text: cannot start SDL_ttf: ", TTF_GetError());
}

TextPainter::~TextPainter() {
    for (auto& [key, entry] : mTextures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    mTextures.clear();
    mFonts.clear();
    if (mTtfReady) TTF_Quit();
}

TTF_Font* TextPainter::Font(int pixelSize, int style) {
    if (!mTtfReady) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    int key = FontKey(pixelSize, style);
    if (auto it = mFonts.find(key); it != mFonts.end()) return it->second.get();
    if (mMissing.count(style & 3)) return nullptr;
    std::string file = FontFile(style);
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        Log::Error("text: cannot open font ", file, ": ", TTF_GetError());
        mMissing[style & 3] = true;
        return nullptr;
    }
    mFonts[key].reset(font);
    return font;
}

glm::ivec2 TextPainter::Measure(std::string_view text, int pixelSize, int style) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    TTF_Font* font = Font(pixelSize, style);
    if (!font) return EstimateSize(text, pixelSize);
    if (text.empty()) return {0, TTF_FontHeight(font)};
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return EstimateSize(text, pixelSize);
    return {w, h};
}

int TextPainter::LineHeight(int pixelSize, int style) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    TTF_Font* font = Font(pixelSize, style);
    return font ? TTF_FontLineSkip(font) : EstimateSize("", pixelSize).y;
}

TextPainter::CachedText* TextPainter::Cached(std::string_view text, int pixelSize, int style) {
    std::string key = std::to_string(FontKey(pixelSize, style));
    key += '|';
    key += text;
    auto it = mTextures.find(key);
    if (it != mTextures.end()) {
        it->second.lastUsed = mFrame;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, style);
    if (!font) return nullptr;
    std::string s(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(mRenderer.Native(), surface);
    CachedText entry{texture, surface->w, surface->h, mFrame};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &mTextures.emplace(std::move(key), entry).first->second;
}

float TextPainter::DrawLine(std::string_view text, glm::vec2 topLeft, int pixelSize, int style, const glm::vec4& color) {
    if (text.empty() || color.a <= 0.0f) return 0.0f;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    CachedText* t = Cached(text, pixelSize, style);
    if (!t) return 0.0f;
    SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y), float(t->w), float(t->h)};
    if (!mRenderer.IsVisible({dst.x, dst.y, dst.w, dst.h})) return float(t->w);
    mRenderer.Flush(); // keep the order of batched shapes and this text
    SDL_Color c = Renderer::ToSdl(color);
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    SDL_RenderCopyF(mRenderer.Native(), t->texture, nullptr, &dst);
    return float(t->w);
}

std::vector<std::string> TextPainter::WrapLines(std::string_view text, int pixelSize, int style, float maxWidth,
                                                bool wrap) {
    std::vector<std::string> lines;
    size_t start = 0;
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
    int minSize = std::clamp(box.minSize, 1, size);
    std::vector<std::string> lines;
    float lineHeight = 0.0f;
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
