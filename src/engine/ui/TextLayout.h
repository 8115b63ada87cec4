#pragma once
// Lays rich-text runs out in a box: line breaks at spaces when wrapping (a word longer than the line is cut
// between characters), line heights from the fonts, horizontal and vertical alignment. Positions are in
// canvas units from the box's top-left corner, y down, ready for the renderer.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Color.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

struct TextLayoutInput {
    const std::vector<RichTextRun>* runs = nullptr;
    std::string face = FontCache::kDefaultFace;
    float fontSize = 28.0f;  // the label's size (after best fit)
    float tagScale = 1.0f;   // scales absolute <size=..> tags along with best fit
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    glm::vec2 box{0.0f, 0.0f};
};

// Text of one style on one line.
struct TextGlyphRun {
    std::string text;
    float x = 0.0f;     // left edge from the box's left
    float width = 0.0f;
    int pixelSize = 0;  // font size in canvas units
    FontStyle style = FontStyle::Normal;
    std::optional<Color> color;
    std::string link;
    int firstChar = 0;  // index of its first code point in the shown text
    int charCount = 0;
};

struct TextLine {
    float top = 0.0f;      // from the box's top
    float height = 0.0f;
    float baseline = 0.0f; // from the line's top
    float x = 0.0f;        // where the line starts
    float width = 0.0f;
    int firstChar = 0;
    int charCount = 0;     // including spaces dropped at a wrap
    std::vector<TextGlyphRun> runs;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0.0f;  // widest line
    float height = 0.0f; // all lines
    bool brokeWord = false;
    int characterCount = 0;
    std::string face;

    // Caret place for a code point index in the shown text: x, line top and line height.
    glm::vec2 CaretPosition(int charIndex, float* lineHeight = nullptr) const;
    // The run under a point (box coordinates, y down), or nullptr.
    const TextGlyphRun* RunAt(glm::vec2 point) const;
};

class TextLayout {
public:
    static TextLayoutResult Build(const TextLayoutInput& input);
    static FontStyle Combine(FontStyle base, bool bold, bool italic);
};

} // namespace engine::ui
