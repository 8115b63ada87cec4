/*
 * Opens fonts on demand and answers size questions from them. Metrics and Measure both go through
 * Get, which looks in a map, then tries the font file, and returns null on failure, when its
 * callers switch to estimates. The map and the recency list must change together, because each map
 * entry holds an iterator into the list.
 */
#include "engine/ui/FontCache.h"

#include <algorithm>
#include <cstdlib>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {
std::unique_ptr<FontCache>& Slot() {
    static std::unique_ptr<FontCache> cache;
    return cache;
}

// Proportional stand-in metrics when no font file can be opened.
constexpr float kFallbackAdvance = 0.55f;
} // namespace

FontCache& FontCache::I() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<FontCache>();
    return *slot;
}

// References from an earlier I() dangle after this; the next I() builds a new cache that reads the
// environment again.
void FontCache::Reset() { Slot().reset(); }

FontCache::FontCache() {
    if (const char* folder = std::getenv("KF_FONT_DIR"); folder && *folder) mFolder = folder;
    mTtfReady = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!mTtfReady) Log::Error("fonts: SDL_ttf did not start: ", TTF_GetError());
}

FontCache::~FontCache() {
    mFonts.clear();
    mLru.clear();
    // Handles still held elsewhere keep their fonts; SDL_ttf itself stays up for them.
}

bool FontCache::Key::operator<(const Key& o) const {
    if (size != o.size) return size < o.size;
    if (style != o.style) return style < o.style;
    return face < o.face;
}

void FontCache::SetFontFolder(std::string folder) {
    mFolder = std::move(folder);
    // Keys do not include the folder, so fonts from the old one would otherwise keep being
    // returned.
    mFonts.clear();
    mLru.clear();
    mReported.clear();
}

std::string FontCache::FileFor(const std::string& face, FontStyle style) const {
    static const char* suffix[] = {"", "-Bold", "-Oblique", "-BoldOblique"};
    return mFolder + "/" + face + suffix[static_cast<int>(style)] + ".ttf";
}

FontHandle FontCache::Get(const std::string& face, int pixelSize, FontStyle style) {
    if (!mTtfReady) return nullptr;
    const std::string& name = face.empty() ? std::string(kDefaultFace) : face;
    // Face names stay inside the font folder.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        if (mReported.insert(name).second) Log::Error("fonts: bad face name '", name, "'");
        return nullptr;
    }
    const Key key{name, std::clamp(pixelSize, 1, 512), style};
    if (auto it = mFonts.find(key); it != mFonts.end()) {
        // Splicing moves the node without invalidating the iterator stored in the entry.
        mLru.splice(mLru.begin(), mLru, it->second.lru);
        return it->second.font;
    }
    const std::string file = FileFor(name, style);
    TTF_Font* raw = TTF_OpenFont(file.c_str(), key.size);
    if (!raw) {
        // A failed open is tried again on the next call; only the log line is limited to once per
        // path.
        if (mReported.insert(file).second) Log::Error("fonts: cannot open ", file, ": ", TTF_GetError());
        return nullptr;
    }
    FontHandle handle(raw, [](TTF_Font* f) { TTF_CloseFont(f); });
    mLru.push_front(key);
    mFonts[key] = Entry{handle, mLru.begin()};
    // Capacity is at least 1, so the font just added at the front survives. The map entry goes
    // first because its key is read from the list's last node.
    while (mFonts.size() > mCapacity) {
        mFonts.erase(mLru.back());
        mLru.pop_back();
    }
    return handle;
}

FontMetrics FontCache::Metrics(const std::string& face, int pixelSize, FontStyle style) {
    FontHandle f = Get(face, pixelSize, style);
    if (!f) {
        const float s = static_cast<float>(std::max(1, pixelSize));
        return {0.8f * s, 0.2f * s, 1.17f * s};
    }
    return {static_cast<float>(TTF_FontAscent(f.get())), static_cast<float>(-TTF_FontDescent(f.get())),
            static_cast<float>(TTF_FontLineSkip(f.get()))};
}

float FontCache::Measure(const std::string& face, int pixelSize, FontStyle style, std::string_view utf8) {
    if (utf8.empty()) return 0.0f;
    FontHandle f = Get(face, pixelSize, style);
    // A length of 5 at size 20 gives 0.55 x 20 x 5 = 55 pixels.
    if (!f) return kFallbackAdvance * static_cast<float>(std::max(1, pixelSize)) * static_cast<float>(Utf8::Length(utf8));
    // The view may not end in a zero byte, which the C call needs.
    const std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f.get(), text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

} // namespace engine::ui
