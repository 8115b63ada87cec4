#pragma once
// Fonts for measuring and drawing text, opened with SDL_ttf (no video needed) and kept by face, style and
// pixel size. A face name maps to files in the font folder: "DejaVuSans" is DejaVuSans.ttf, with -Bold,
// -Oblique and -BoldOblique for the styles. The least recently used fonts are closed past a small limit;
// handles keep a font open while they live. When a font cannot be opened the cache logs it once and measures
// with plain proportional metrics, so layout still works.
//
// A process-wide cache (fonts are read-only resources); Reset() closes everything for tests.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/ui/UITypes.h"

struct _TTF_Font;

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
KF_UI_ENUM_JSON(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")

using FontHandle = std::shared_ptr<_TTF_Font>;

struct FontMetrics {
    float ascent = 0.0f;   // above the baseline
    float descent = 0.0f;  // below the baseline (positive)
    float lineSkip = 0.0f; // baseline to baseline
};

class FontCache {
public:
    static FontCache& I();
    // Closes every font and forgets the settings (tests).
    static void Reset();

    static constexpr const char* kDefaultFace = "DejaVuSans";
    static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";

    void SetFontFolder(std::string folder);
    const std::string& FontFolder() const { return mFolder; }
    void SetCapacity(size_t fonts) { mCapacity = fonts < 1 ? 1 : fonts; }

    // An open font, or nullptr when it cannot be opened. Sizes are clamped to 1-512 pixels.
    FontHandle Get(const std::string& face, int pixelSize, FontStyle style = FontStyle::Normal);
    FontMetrics Metrics(const std::string& face, int pixelSize, FontStyle style = FontStyle::Normal);
    // Advance width of UTF-8 text in pixels.
    float Measure(const std::string& face, int pixelSize, FontStyle style, std::string_view utf8);

    std::string FileFor(const std::string& face, FontStyle style) const;
    size_t OpenCount() const { return mFonts.size(); }

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    struct Key {
        std::string face;
        int size;
        FontStyle style;
        bool operator<(const Key& o) const;
    };
    struct Entry {
        FontHandle font;
        std::list<Key>::iterator lru;
    };

    bool mTtfReady = false;
    std::string mFolder = kDefaultFolder;
    size_t mCapacity = 96;
    std::map<Key, Entry> mFonts;
    std::list<Key> mLru; // most recent first
    std::set<std::string> mReported;
};

} // namespace engine::ui
