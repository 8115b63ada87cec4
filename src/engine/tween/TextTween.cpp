/*
 * Replaces one text by another, one visible character at a time. Split cuts a string into tags and
 * code points, and both the counting and the composing go through it, so they agree on what a
 * character is. Startup fixes the start text and the character count; Render turns the eased time
 * into a count and passes the composed text to the setter.
 */
#include "engine/tween/TextTween.h"

#include <cmath>

namespace engine {

namespace {
struct Unit {
    size_t begin, length;
    bool tag;
};

size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1; // a stray byte counts as one character
}

std::vector<Unit> Split(const std::string& s, bool richText) {
    std::vector<Unit> out;
    size_t i = 0;
    while (i < s.size()) {
        if (richText && s[i] == '<') {
            size_t close = s.find('>', i + 1);
            // An empty "<>" or a '<' that is never closed is not a tag and falls through to count
            // as ordinary text.
            if (close != std::string::npos && close > i + 1) {
                out.push_back({i, close - i + 1, true});
                i = close + 1;
                continue;
            }
        }
        // Limited to the bytes left, so a sequence cut off at the end of the string does not reach
        // past it.
        size_t n = std::min(CodePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back({i, n, false});
        i += n;
    }
    return out;
}
} // namespace

TextTween::TextTween(Getter getter, Setter setter, std::string endText, float duration, bool richText)
    : mGetter(std::move(getter)), mSetter(std::move(setter)), mEndText(std::move(endText)), mRichText(richText) {
    mDuration = std::max(0.0f, duration);
}

TextTween& TextTween::From(std::string startText) {
    mStartText = std::move(startText);
    mHasFrom = true;
    return *this;
}

size_t TextTween::VisibleLength(const std::string& text, bool richText) {
    size_t n = 0;
    for (const Unit& u : Split(text, richText))
        if (!u.tag) ++n;
    return n;
}

// Start text "abcd" and end text "XY" with 1 shown give "Xbcd". Tags of the start text are
// dropped, since parts of their markup could otherwise be left unmatched.
std::string TextTween::Compose(const std::string& startText, const std::string& endText, size_t shown, bool richText) {
    std::string out;
    size_t visible = 0;
    // Tags of the end text are all kept so that markup opened before the cut stays closed.
    for (const Unit& u : Split(endText, richText)) {
        if (u.tag) out.append(endText, u.begin, u.length);
        else if (visible++ < shown) out.append(endText, u.begin, u.length);
    }
    size_t skipped = 0;
    for (const Unit& u : Split(startText, richText)) {
        if (u.tag) continue;
        if (skipped++ < shown) continue;
        out.append(startText, u.begin, u.length);
    }
    return out;
}

void TextTween::Startup() {
    if (!mHasFrom) mStartText = mGetter ? mGetter() : std::string();
    mVisible = VisibleLength(mEndText, mRichText);
    // No real count equals this value, so the first render calls the setter even when 0 characters
    // are shown.
    mLastShown = size_t(-1);
}

void TextTween::Render(double, double newTime, bool) {
    int loop = 0;
    double local = 0.0;
    LoopPosition(newTime, loop, local);
    const float f = EasedFraction(loop, local);
    // Rounded, so the last character shows before the loop ends (an endless loop never renders its end).
    size_t shown = f >= 1.0f ? mVisible : size_t(std::floor(double(std::max(0.0f, f)) * double(mVisible) + 0.5));
    if (shown > mVisible) shown = mVisible;
    // The setter runs only when the count changes, not on every pass.
    if (shown == mLastShown) return;
    mLastShown = shown;
    if (mSetter) mSetter(Compose(mStartText, mEndText, shown, mRichText));
}

void TextTween::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    mGetter = nullptr;
    mSetter = nullptr;
}

} // namespace engine
