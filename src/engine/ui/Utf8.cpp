/*
 * Decodes and encodes UTF-8 one code point at a time. The reading functions loop over Next, so
 * they agree on where each code point starts and on how malformed bytes are grouped. The writing
 * ones go through Append, whose output is always well formed.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

// The caller must ensure pos < s.size(), as the first byte is read unchecked. pos always advances
// by at least one, which ends the loops below.
char32_t Utf8::Next(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (c < 0x80) {
        ++pos;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        // minimum is the smallest value that needs this many bytes; a smaller result is an
        // overlong form and is refused below.
        extra = 1, cp = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A sequence cut short or broken off becomes one replacement for the bytes it did have.
    for (int i = 1; i <= extra; ++i) {
        if (pos + i >= s.size() || !IsContinuation(byte(pos + i))) {
            // Stops at the offending byte so it is decoded afresh: E2 82 41 gives one replacement
            // for two bytes, then 'A'.
            pos += i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Here the whole sequence is consumed: C0 80 decodes to 0, below 0x80, and yields one
    // replacement for both bytes. Surrogates are not characters in UTF-8.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        pos += extra + 1;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::Sanitize(std::string_view s) {
    if (IsValid(s)) return std::string(s);
    std::string out;
    // Only a starting size: a single stray byte grows to the three bytes of U+FFFD.
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) Append(out, Next(s, pos));
    return out;
}

bool Utf8::IsValid(std::string_view s) {
    for (size_t pos = 0; pos < s.size();) {
        const size_t before = pos;
        const char32_t cp = Next(s, pos);
        // U+FFFD written out in the text is fine; one made up for bad bytes is not.
        if (cp == kReplacement && s.substr(before, pos - before) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

size_t Utf8::Length(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) Next(s, pos);
    return n;
}

// Counts as Length does, with a malformed group as one code point.
size_t Utf8::Offset(std::string_view s, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < s.size(); ++i) Next(s, pos);
    return pos;
}

std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    for (size_t pos = 0; pos < s.size();) out += Next(s, pos);
    return out;
}

std::string Utf8::Encode(std::u32string_view s) {
    std::string out;
    for (char32_t cp : s) Append(out, cp);
    return out;
}

} // namespace engine::ui
