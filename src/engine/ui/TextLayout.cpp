/*
 * Breaks styled text into lines and positions each stretch of glyphs in a box. Builder works in
 * three steps: Tokenize cuts the runs into words, spaces and newlines and measures them, Run
 * places the tokens line by line, and Finish computes line heights and applies the alignment.
 * Character indices count code points across all runs, and each line records the range it covers,
 * including spaces that are not drawn. CaretPosition and RunAt read those ranges and positions
 * back from the finished result.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// A stretch of text within a single run. A word whose style changes midway has one piece for each
// run it touches. firstChar counts across all runs, while begin and end are local to this one.
struct Piece {
    int run;         // index into the runs
    size_t begin;    // bytes in the run's text
    size_t end;
    int firstChar;
    int charCount;
    float width;
};

enum class TokenKind { Word, Space, Newline };

struct Token {
    TokenKind kind;
    std::vector<Piece> pieces;
    float width = 0.0f;
    int firstChar = 0;
    int charCount = 0;
};

struct RunStyle {
    int pixelSize;
    FontStyle style;
};

// Holds references to the input and its runs, so both must outlive it. Good for one Run, since
// Finish moves the lines out.
class Builder {
public:
    explicit Builder(const TextLayoutInput& in) : mIn(in), mRuns(*in.runs) {
        for (const auto& r : mRuns) {
            // A size set on the run is multiplied by tagScale; otherwise the base size is
            // multiplied by the run's own scale, so 28 at 1.5 gives 42.
            const float size = r.size > 0.0f ? r.size * in.tagScale : in.fontSize * r.sizeScale;
            mStyles.push_back({std::max(1, static_cast<int>(std::lround(size))), TextLayout::Combine(in.style, r.bold, r.italic)});
        }
        mBase = {std::max(1, static_cast<int>(std::lround(in.fontSize))), in.style};
    }

    TextLayoutResult Run() {
        Tokenize();
        // Opens a line before any token is seen, so even an empty text has one line with a height
        // for the caret.
        NewLine(0);
        // Spaces wait here until the next word shows whether they are needed. Those before a wrap,
        // a newline or the end of the text are dropped, so they add nothing to the line width.
        std::vector<Piece> pendingSpaces;
        float pendingWidth = 0.0f;
        for (const Token& t : mTokens) {
            switch (t.kind) {
            case TokenKind::Newline:
                // The newline belongs to the line it ends: in "ab\ncd" the first line has 3
                // characters and the second starts at index 3.
                mLine->charCount = t.firstChar - mLine->firstChar + 1;
                NewLine(t.firstChar + 1);
                pendingSpaces.clear();
                pendingWidth = 0.0f;
                break;
            case TokenKind::Space:
                pendingSpaces.insert(pendingSpaces.end(), t.pieces.begin(), t.pieces.end());
                pendingWidth += t.width;
                break;
            case TokenKind::Word:
                PlaceWord(t, pendingSpaces, pendingWidth);
                pendingSpaces.clear();
                pendingWidth = 0.0f;
                break;
            }
        }
        mLine->charCount = mCharCount - mLine->firstChar;
        return Finish();
    }

private:
    FontCache& Fonts() { return FontCache::I(); }

    float MeasurePiece(int run, size_t begin, size_t end) {
        const auto& st = mStyles[run];
        return Fonts().Measure(mIn.face, st.pixelSize, st.style, std::string_view(mRuns[run].text).substr(begin, end - begin));
    }

    void Tokenize() {
        int chars = 0;
        for (int ri = 0; ri < static_cast<int>(mRuns.size()); ++ri) {
            const std::string& s = mRuns[ri].text;
            size_t pos = 0;
            while (pos < s.size()) {
                const size_t start = pos;
                const char32_t cp = Utf8::Next(s, pos);
                const TokenKind kind = cp == U'\n' ? TokenKind::Newline : (cp == U' ' || cp == U'\t') ? TokenKind::Space : TokenKind::Word;
                // Words and spaces continue across runs; each run adds a piece.
                if (kind != TokenKind::Newline && !mTokens.empty() && mTokens.back().kind == kind &&
                    !mTokens.back().pieces.empty()) {
                    Token& t = mTokens.back();
                    Piece& last = t.pieces.back();
                    if (last.run == ri && last.end == start) {
                        last.end = pos;
                        ++last.charCount;
                    } else {
                        t.pieces.push_back({ri, start, pos, chars, 1, 0.0f});
                    }
                    ++t.charCount;
                } else {
                    Token t{kind, {}, 0.0f, chars, 1};
                    // A newline gets no piece and does not merge with its neighbour, so two in a
                    // row produce an empty line.
                    if (kind != TokenKind::Newline) t.pieces.push_back({ri, start, pos, chars, 1, 0.0f});
                    mTokens.push_back(std::move(t));
                }
                ++chars;
            }
        }
        mCharCount = chars;
        for (Token& t : mTokens) {
            t.width = 0.0f;
            for (Piece& p : t.pieces) {
                p.width = MeasurePiece(p.run, p.begin, p.end);
                t.width += p.width;
            }
        }
    }

    void NewLine(int firstChar) {
        mLines.emplace_back();
        // Growing the vector may move the lines, so the pointer is taken again here; a pointer to
        // an earlier line must not be kept across this call.
        mLine = &mLines.back();
        mLine->firstChar = firstChar;
        mX = 0.0f;
    }

    void Append(const Piece& p) {
        if (!mLine->runs.empty()) {
            TextGlyphRun& last = mLine->runs.back();
            // Neighbouring pieces of the same run are joined, so a line holds one glyph run per
            // style stretch and not one per word.
            if (last.firstChar + last.charCount == p.firstChar && mLastRun == p.run) {
                last.text += std::string_view(mRuns[p.run].text).substr(p.begin, p.end - p.begin);
                last.width += p.width;
                last.charCount += p.charCount;
                mX += p.width;
                return;
            }
        }
        TextGlyphRun g;
        g.text = mRuns[p.run].text.substr(p.begin, p.end - p.begin);
        // Relative to the start of the line until Finish adds the alignment offset.
        g.x = mX;
        g.width = p.width;
        g.pixelSize = mStyles[p.run].pixelSize;
        g.style = mStyles[p.run].style;
        g.color = mRuns[p.run].color;
        g.link = mRuns[p.run].link;
        g.firstChar = p.firstChar;
        g.charCount = p.charCount;
        mLine->runs.push_back(std::move(g));
        mLastRun = p.run;
        mX += p.width;
    }

    void PlaceWord(const Token& word, const std::vector<Piece>& spaces, float spacesWidth) {
        constexpr float kSlack = 0.01f;
        const float limit = mIn.box.x;
        // An empty line does not wrap, or an overlong word would leave a blank line above it. The
        // slack absorbs float rounding.
        if (mIn.wrap && !mLine->runs.empty() && mX + spacesWidth + word.width > limit + kSlack) {
            // Counts the dropped spaces on the old line: if "aaa bbb" wraps, the first line covers
            // 4 characters and the next starts at 4.
            mLine->charCount = word.firstChar - mLine->firstChar;
            NewLine(word.firstChar);
        } else {
            for (const Piece& s : spaces) Append(s);
        }
        if (!mIn.wrap || mX + word.width <= limit + kSlack) {
            for (const Piece& p : word.pieces) Append(p);
            return;
        }
        // Longer than a whole line: cut between code points.
        mBroke = true;
        for (const Piece& p : word.pieces) {
            const std::string& s = mRuns[p.run].text;
            size_t pos = p.begin;
            int ch = p.firstChar;
            while (pos < p.end) {
                size_t next = pos;
                Utf8::Next(s, next);
                const float w = MeasurePiece(p.run, pos, next);
                // Each line takes at least one code point, even one wider than the box, so the
                // text always moves on. With a limit of 25 and letters 10 wide, "abcde" becomes
                // "ab", "cd" and "e".
                if (mX + w > limit + kSlack && !mLine->runs.empty()) {
                    mLine->charCount = ch - mLine->firstChar;
                    NewLine(ch);
                }
                Append({p.run, pos, next, ch, 1, w});
                pos = next;
                ++ch;
            }
        }
    }

    TextLayoutResult Finish() {
        TextLayoutResult out;
        out.characterCount = mCharCount;
        out.face = mIn.face;
        out.brokeWord = mBroke;
        const FontMetrics base = Fonts().Metrics(mIn.face, mBase.pixelSize, mBase.style);
        float y = 0.0f;
        for (TextLine& line : mLines) {
            float ascent = 0.0f, skip = 0.0f;
            for (const TextGlyphRun& g : line.runs) {
                const FontMetrics m = Fonts().Metrics(mIn.face, g.pixelSize, g.style);
                ascent = std::max(ascent, m.ascent);
                skip = std::max(skip, m.lineSkip);
            }
            // A blank line, or one whose only content was dropped spaces, has no run to take
            // metrics from and uses the base font.
            if (line.runs.empty()) {
                ascent = base.ascent;
                skip = base.lineSkip;
            }
            line.height = skip * mIn.lineSpacing;
            line.baseline = ascent;
            line.top = y;
            // Runs sit side by side from 0, so the right edge of the last one is the line's width.
            line.width = line.runs.empty() ? 0.0f : line.runs.back().x + line.runs.back().width;
            y += line.height;
            out.width = std::max(out.width, line.width);
        }
        out.height = y;
        const float hf = HorizontalFactor(mIn.alignment);
        // Needs the total height, hence the second loop. Text taller than the box gives a negative
        // offset: box 100, text 140 and factor 0.5 move it up by 20.
        const float offsetY = (mIn.box.y - out.height) * VerticalFactorFromTop(mIn.alignment);
        for (TextLine& line : mLines) {
            line.top += offsetY;
            line.x = (mIn.box.x - line.width) * hf;
            for (TextGlyphRun& g : line.runs) g.x += line.x;
        }
        out.lines = std::move(mLines);
        return out;
    }

    const TextLayoutInput& mIn;
    const std::vector<RichTextRun>& mRuns;
    std::vector<RunStyle> mStyles;
    RunStyle mBase{};
    std::vector<Token> mTokens;
    std::vector<TextLine> mLines;
    TextLine* mLine = nullptr;
    float mX = 0.0f;
    int mLastRun = -1;
    int mCharCount = 0;
    bool mBroke = false;
};

} // namespace

FontStyle TextLayout::Combine(FontStyle base, bool bold, bool italic) {
    // Tags can add bold or italic to the base style but cannot take them away.
    const bool b = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool i = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return b && i ? FontStyle::BoldAndItalic : b ? FontStyle::Bold : i ? FontStyle::Italic : FontStyle::Normal;
}

TextLayoutResult TextLayout::Build(const TextLayoutInput& input) {
    // Static, so the pointer stored below stays valid; null runs are laid out as an empty text.
    static const std::vector<RichTextRun> kNone;
    TextLayoutInput in = input;
    if (!in.runs) in.runs = &kNone;
    Builder b(in);
    return b.Run();
}

glm::vec2 TextLayoutResult::CaretPosition(int charIndex, float* lineHeight) const {
    if (lines.empty()) {
        if (lineHeight) *lineHeight = 0.0f;
        return {0.0f, 0.0f};
    }
    const TextLine* line = &lines.back();
    // Takes the line whose range holds the index; an index past the end falls to the last line. In
    // "ab\ncd", index 2 is the end of the first line and 3 the start of the second.
    for (const TextLine& l : lines)
        if (charIndex < l.firstChar + l.charCount || &l == &lines.back()) {
            if (charIndex >= l.firstChar) {
                line = &l;
                break;
            }
        }
    if (lineHeight) *lineHeight = line->height;
    float x = line->x;
    for (const TextGlyphRun& g : line->runs) {
        if (charIndex <= g.firstChar) return {g.x, line->top};
        if (charIndex < g.firstChar + g.charCount) {
            const size_t bytes = Utf8::Offset(g.text, static_cast<size_t>(charIndex - g.firstChar));
            return {g.x + FontCache::I().Measure(face, g.pixelSize, g.style, std::string_view(g.text).substr(0, bytes)), line->top};
        }
        // Kept for an index behind the last run, such as a dropped space or the newline, which
        // puts the caret at the line's right end.
        x = g.x + g.width;
    }
    return {x, line->top};
}

// Edges are inclusive, so on a shared edge the earlier line or run wins. The pointer leads into
// this result and is valid only while its lines are unchanged.
const TextGlyphRun* TextLayoutResult::RunAt(glm::vec2 p) const {
    for (const TextLine& l : lines) {
        if (p.y < l.top || p.y > l.top + l.height) continue;
        for (const TextGlyphRun& g : l.runs)
            if (p.x >= g.x && p.x <= g.x + g.width) return &g;
    }
    return nullptr;
}

} // namespace engine::ui
