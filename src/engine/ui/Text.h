#pragma once
// A label: rich text (see RichText.h) laid out in the rect with alignment, word wrap and line spacing.
// autoSize picks the largest whole size between fontSizeMin and fontSizeMax at which the text fits the rect
// without cutting a word; <size=..> tags scale with it. Parsing and layout are cached until the text, a
// setting or the rect size changes.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/FontCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic {
public:
    std::string text;
    std::string font = FontCache::kDefaultFace;
    float fontSize = 28.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wordWrap = true;
    bool autoSize = false;
    float fontSizeMin = 10.0f;
    float fontSizeMax = 72.0f;
    float lineSpacing = 1.0f;
    KF_FIELDS_DERIVED(Text, Graphic, text, font, fontSize, fontStyle, alignment, richText, wordWrap, autoSize,
                      fontSizeMin, fontSizeMax, lineSpacing)

    void SetText(std::string value) { text = std::move(value); }
    void SetFontSize(float size) { fontSize = size; }

    // The parsed runs of the current text (one plain run when richText is off).
    const std::vector<RichTextRun>& Runs() const;
    // The text as shown, without tags.
    std::string ShownText() const;
    // The layout for the current rect, in box coordinates (top-left origin, y down).
    const TextLayoutResult& Layout() const;
    // The size used: fontSize, or the best fit when autoSize is on.
    float FittedFontSize() const;
    // Width of the text on one line, and height when wrapped in the current width (at fontSize).
    float PreferredWidth() const;
    float PreferredHeight() const;

    // The link id under a screen point, or "" when the point is on no link.
    std::string FindLinkAt(glm::vec2 screenPoint) const;
    // The same for a point in box coordinates.
    std::string FindLinkAtBoxPoint(glm::vec2 boxPoint) const;
    // Box coordinates to the rect's local space and back.
    glm::vec2 BoxToLocal(glm::vec2 boxPoint) const;
    glm::vec2 LocalToBox(glm::vec2 local) const;

private:
    struct LayoutKey {
        std::string text;
        std::string font;
        float fontSize, fontSizeMin, fontSizeMax, lineSpacing;
        FontStyle fontStyle;
        TextAnchor alignment;
        bool richText, wordWrap, autoSize;
        glm::vec2 box;
        bool operator==(const LayoutKey& o) const = default;
    };
    LayoutKey CurrentKey() const;
    TextLayoutResult Build(float size, glm::vec2 box, bool wrap) const;

    mutable std::string mParsedText;
    mutable bool mParsedRich = false;
    mutable bool mParsed = false;
    mutable std::vector<RichTextRun> mRuns;
    mutable std::optional<LayoutKey> mLayoutKey;
    mutable TextLayoutResult mLayout;
    mutable float mFitted = 0.0f;
};

} // namespace engine::ui
