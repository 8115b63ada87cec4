/*
 * Turns marked-up text into a list of styled runs. Parse scans once, collecting plain characters
 * in a pending string; at a possible tag it flushes them with the style held in State and lets
 * ApplyTag change that state for what follows. A tag that ApplyTag refuses goes back into the text
 * character by character. StyleOf reads the innermost open values, and neighbouring runs of equal
 * style are joined. Strip reuses Parse, so the plain text always agrees with the runs.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine::ui {

namespace {

// One of the two fields carries the size: <size=40> stores 40 and 1, <size=150%> stores 0 and 1.5.
// An absolute size of 0 means the scale applies.
struct SizeSpec {
    float absolute = 0.0f;
    float scale = 1.0f;
};

// Values are stacks so a closing tag brings back the enclosing one. Bold and italic need just a
// depth: in <b><b>x</b>y</b> the y is still bold at depth 1.
struct State {
    std::vector<Color> colors;
    std::vector<SizeSpec> sizes;
    std::vector<std::string> links;
    int bold = 0;
    int italic = 0;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, so bytes above 127 must pass through as
    // unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Strips one matching pair of quotes; a lone or mismatched quote stays. Spaces inside the quotes
// survive, since trimming comes first.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\'')))
        s = s.substr(1, s.size() - 2);
    return s;
}

std::optional<float> ParseNumber(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    // strtof needs a terminated string, which a view does not promise.
    std::string text(s);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The whole text must be consumed, so "12px" is refused instead of read as 12.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

// Applies a tag (without the angle brackets) to the state; false when it is not a tag we know.
bool ApplyTag(std::string_view tag, State& st, std::string& pendingText) {
    const std::string_view body = Trim(tag);
    if (body.empty()) return false;
    const bool closing = body.front() == '/';
    const std::string_view inner = closing ? Trim(body.substr(1)) : body;
    const size_t eq = inner.find('=');
    const std::string name = Lower(Trim(inner.substr(0, eq)));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(inner.substr(eq + 1));

    if (closing) {
        // A closing tag with a value, such as </color=red>, is not a tag and stays visible.
        if (eq != std::string_view::npos) return false;
        if (name == "color") {
            // A stray closing tag still counts as known, so it vanishes from the text without
            // touching the empty stack.
            if (!st.colors.empty()) st.colors.pop_back();
        } else if (name == "size") {
            if (!st.sizes.empty()) st.sizes.pop_back();
        } else if (name == "b") {
            st.bold = std::max(0, st.bold - 1);
        } else if (name == "i") {
            st.italic = std::max(0, st.italic - 1);
        } else if (name == "link") {
            if (!st.links.empty()) st.links.pop_back();
        } else {
            return false;
        }
        return true;
    }
    // These tags take no value, so <b=1> is shown as text.
    const bool bare = eq == std::string_view::npos;
    if (name == "b" && bare) {
        ++st.bold;
        return true;
    }
    if (name == "i" && bare) {
        ++st.italic;
        return true;
    }
    if (name == "br" && bare) {
        pendingText += '\n';
        return true;
    }
    if (name == "color" && eq != std::string_view::npos) {
        auto c = Color::Parse(value);
        // Refusals come before anything is pushed, so a bad colour leaves the stacks as they were.
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (name == "size" && eq != std::string_view::npos) {
        std::string_view v = value;
        const bool percent = !v.empty() && v.back() == '%';
        if (percent) v.remove_suffix(1);
        auto n = ParseNumber(v);
        if (!n || *n < 0.0f) return false;
        // A percentage is of the label's size, not of the enclosing size tag, as the entry
        // replaces the outer one instead of multiplying it.
        st.sizes.push_back(percent ? SizeSpec{0.0f, *n / 100.0f} : SizeSpec{*n, 1.0f});
        return true;
    }
    if (name == "link" && eq != std::string_view::npos) {
        st.links.emplace_back(value);
        return true;
    }
    return false;
}

RichTextRun StyleOf(const State& st) {
    RichTextRun r;
    if (!st.colors.empty()) r.color = st.colors.back();
    if (!st.sizes.empty()) {
        r.size = st.sizes.back().absolute;
        r.sizeScale = st.sizes.back().scale;
    }
    r.bold = st.bold > 0;
    r.italic = st.italic > 0;
    if (!st.links.empty()) r.link = st.links.back();
    return r;
}

// Compares everything but the text, unlike the run's own operator==.
bool SameStyle(const RichTextRun& a, const RichTextRun& b) {
    return a.color == b.color && a.size == b.size && a.sizeScale == b.sizeScale && a.bold == b.bold && a.italic == b.italic &&
           a.link == b.link;
}

} // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text, bool markup) {
    std::vector<RichTextRun> runs;
    if (!markup) {
        if (!text.empty()) {
            RichTextRun run;
            run.text = std::string(text);
            runs.push_back(std::move(run));
        }
        return runs;
    }
    State st;
    std::string pending;
    // Must run before the state changes, since it styles the pending text with the current state.
    // Text that matches the last run's style is appended to it, so "a<b></b>c" ends as the single
    // run "ac".
    auto flush = [&] {
        if (pending.empty()) return;
        RichTextRun r = StyleOf(st);
        if (!runs.empty() && SameStyle(runs.back(), r)) runs.back().text += pending;
        else {
            r.text = std::move(pending);
            runs.push_back(std::move(r));
        }
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            // A second '<' before the '>' means this one is plain text: in "1 < 2 <b>x</b>" the
            // first stays visible and <b> still works.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                State before = st;
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                // A tag changes the style of what follows it, so the text so far goes out first.
                flush();
                // The pending text is already flushed, so a <br> hands its newline back here to
                // start the next stretch; the style is unchanged and the final run still merges.
                std::string lineBreak;
                if (ApplyTag(tag, st, lineBreak)) {
                    pending += lineBreak;
                    i = close + 1;
                    continue;
                }
                // After a refusal the '<' is added as an ordinary character, and the scan resumes
                // right behind it.
                st = before;
            }
        }
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const auto& r : Parse(text)) out += r.text;
    return out;
}

} // namespace engine::ui
