/*
 * Caches the parsed runs and the finished layout of a label, and answers size and link queries
 * from them. Layout compares a key of its inputs with the last one, picks a font size if autoSize
 * is on, and has Build fill a TextLayoutInput from Runs and the settings. The caches are mutable
 * and refreshed inside const getters, so plain writes to the public fields take effect at the next
 * query.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(Text)

const std::vector<RichTextRun>& Text::Runs() const {
    // The flag forces the first parse, since the default members could already match a text that
    // was not parsed yet.
    if (!mParsed || mParsedText != text || mParsedRich != richText) {
        mParsedText = text;
        mParsedRich = richText;
        mRuns = RichText::Parse(Utf8::Sanitize(text), richText);
        mParsed = true;
    }
    return mRuns;
}

std::string Text::ShownText() const {
    std::string out;
    for (const auto& r : Runs()) out += r.text;
    return out;
}

// Must hold every setting that Build or the size search reads; one left out would let Layout
// return a stale result.
Text::LayoutKey Text::CurrentKey() const {
    const Rect r = DrawRect();
    return {text, font, fontSize, fontSizeMin, fontSizeMax, lineSpacing, fontStyle, alignment, richText, wordWrap, autoSize,
            r.Size()};
}

TextLayoutResult Text::Build(float size, glm::vec2 box, bool wrap) const {
    TextLayoutInput in;
    in.runs = &Runs();
    in.face = font;
    in.fontSize = size;
    // Explicit tag sizes shrink with the fit: at fontSize 28 fitted to 14 the scale is 0.5, so a
    // run of size 40 is laid out at 20.
    in.tagScale = fontSize > 0.0f ? size / fontSize : 1.0f;
    in.style = fontStyle;
    in.alignment = alignment;
    in.wrap = wrap;
    in.lineSpacing = lineSpacing;
    in.box = box;
    return TextLayout::Build(in);
}

const TextLayoutResult& Text::Layout() const {
    LayoutKey key = CurrentKey();
    if (mLayoutKey && *mLayoutKey == key) return mLayout;
    float size = std::max(1.0f, fontSize);
    if (autoSize) {
        // The largest whole size that fits; sizes grow monotonically, so bisect.
        int lo = static_cast<int>(std::floor(std::max(1.0f, std::min(fontSizeMin, fontSizeMax))));
        int hi = static_cast<int>(std::floor(std::max(1.0f, std::max(fontSizeMin, fontSizeMax))));
        auto fits = [&](int s) {
            const TextLayoutResult r = Build(static_cast<float>(s), key.box, wordWrap);
            return !r.brokeWord && r.height <= key.box.y + 0.01f && r.width <= key.box.x + 0.01f;
        };
        // If no size fits, lo stays and the text overflows. With limits 10 and 72, 72 is tried
        // first, then 40 from the range 10 to 71; if 40 fits, the search goes on in 41 to 71.
        int best = lo;
        if (fits(hi)) {
            best = hi;
        } else {
            int a = lo, b = hi - 1;
            while (a <= b) {
                const int mid = (a + b) / 2;
                if (fits(mid)) {
                    best = mid;
                    a = mid + 1;
                } else {
                    b = mid - 1;
                }
            }
        }
        size = static_cast<float>(best);
    }
    mFitted = size;
    mLayout = Build(size, key.box, wordWrap);
    mLayoutKey = std::move(key);
    return mLayout;
}

float Text::FittedFontSize() const {
    // Called for its side effect: it brings mFitted up to date.
    Layout();
    return mFitted;
}

float Text::PreferredWidth() const { return Build(std::max(1.0f, fontSize), {1e9f, 1e9f}, false).width; }

float Text::PreferredHeight() const {
    const Rect r = DrawRect();
    return Build(std::max(1.0f, fontSize), {r.width, 1e9f}, wordWrap).height;
}

glm::vec2 Text::BoxToLocal(glm::vec2 p) const {
    // Flips y: with YMax at 50, box y 10 is local y 40.
    const Rect r = DrawRect();
    return {r.XMin() + p.x, r.YMax() - p.y};
}

glm::vec2 Text::LocalToBox(glm::vec2 local) const {
    const Rect r = DrawRect();
    return {local.x - r.XMin(), r.YMax() - local.y};
}

std::string Text::FindLinkAtBoxPoint(glm::vec2 boxPoint) const {
    const TextGlyphRun* run = Layout().RunAt(boxPoint);
    return run ? run->link : std::string();
}

std::string Text::FindLinkAt(glm::vec2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    glm::vec2 local;
    if (!rt || !rt->ScreenToLocal(screenPoint, local)) return {};
    return FindLinkAtBoxPoint(LocalToBox(local));
}

} // namespace engine::ui
