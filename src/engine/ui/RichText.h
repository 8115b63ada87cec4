#pragma once
// Rich text markup: <color=#RRGGBB[AA]> or <color=name>, <size=40> (canvas units) or <size=150%>, <b>, <i>,
// <link="id"> (or <link=id>) ... with their closing tags, and <br> for a line break. Tags nest; a closing tag
// ends the innermost open tag of its kind and a stray one is dropped. Anything else in angle brackets is
// shown as written, so "a < b" and "<3" stay text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine::ui {

// A stretch of text with one style.
struct RichTextRun {
    std::string text;
    std::optional<Color> color; // none: the label's colour
    float size = 0.0f;          // > 0: an absolute size in canvas units
    float sizeScale = 1.0f;     // otherwise a factor of the label's size
    bool bold = false;
    bool italic = false;
    std::string link;           // empty: not a link
    bool operator==(const RichTextRun& o) const = default;
};

class RichText {
public:
    // Runs in order, adjacent runs of the same style merged. Without markup the whole text is one run.
    static std::vector<RichTextRun> Parse(std::string_view text, bool markup = true);
    // The text as shown (tags removed).
    static std::string Strip(std::string_view text);
};

} // namespace engine::ui
