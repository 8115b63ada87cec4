#include "engine/data/Json.h"

#include <array>
#include <cfenv>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

namespace engine {

std::string DumpJson(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool ParseJson(std::string_view text, Json& out, std::string* error, bool allowComments) {
    try {
        out = Json::parse(text.begin(), text.end(), nullptr, true, allowComments);
        return true;
    } catch (const Json::exception& e) {
        // Not only syntax: a number too large for a double ("1e999") is an out_of_range error.
        if (error) *error = e.what();
        return false;
    }
}

double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless someone changed it.
    const int previous = std::fegetround();
    if (previous != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(value);
    if (previous != FE_TONEAREST) std::fesetround(previous);
    return r;
}

int RoundToInt(double value) {
    double r = RoundHalfEven(value);
    if (!(r >= static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (!(r <= static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

std::string FormatFloat(double value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // to_chars ignores the C locale, so the text is the same on every machine.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return std::string(buf, res.ptr);
}

namespace {
// The fewest significant digits that give the float back, in scientific form ("1.2345678e+00"), so a big
// whole number is not spelled out to the unit. The reader parses a double and narrows it, so the text is
// checked along that path too; nine digits always get there.
char* ShortestFloatText(float value, char* buf, char* end, double& back) {
    auto res = std::to_chars(buf, end, value, std::chars_format::scientific);
    std::from_chars(buf, res.ptr, back);
    if (static_cast<float>(back) != value) {
        res = std::to_chars(buf, end, value, std::chars_format::scientific, 8);
        std::from_chars(buf, res.ptr, back);
    }
    return res.ptr;
}
} // namespace

double FloatForJson(float value) {
    char buf[64];
    double back = 0.0;
    ShortestFloatText(value, buf, buf + sizeof buf, back);
    return back;
}

namespace detail {

FloatValue FloatJsonValue(float v) {
    const double d = std::isfinite(v) ? FloatForJson(v) : 0.0;
    if (std::floor(d) == d && std::fabs(d) < 1e15) return {true, static_cast<int64_t>(d), d};
    return {false, 0, d};
}

void AppendJsonDouble(std::string& out, double value) {
    // The dump's own conversion, so the text is the same to the byte.
    char buf[64];
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}

void AppendJsonFloat(std::string& out, float value) {
    const FloatValue f = FloatJsonValue(value);
    if (f.whole) {
        AppendJsonInteger(out, f.integer);
        return;
    }
    // The float's own digits, laid out as the dump lays out a double (same switch between plain and
    // exponent forms). The dump's double printer gives the same digits, except for the odd double where it
    // needs more than the float does: those keep the float's.
    char text[64];
    double back = 0.0;
    const char* end = ShortestFloatText(value, text, text + sizeof text, back);
    const char* p = text;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[64];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits[count++] = *p;
    int exponent = 0;
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    while (count > 1 && digits[count - 1] == '0') --count;
    char buf[64];
    std::memcpy(buf, digits, static_cast<size_t>(count));
    char* last = nlohmann::detail::dtoa_impl::format_buffer(buf, count, exponent - (count - 1), -4,
                                                            std::numeric_limits<double>::digits10);
    out.append(buf, last);
}

namespace {
// Length of the well-formed UTF-8 sequence at s[i] (Unicode's table of well-formed byte sequences: no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0 when it is not one.
size_t Utf8SequenceAt(std::string_view s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

// Each byte as it is written inside a JSON string: itself, or a backslash and the letter of its short escape
// (\" \\ \b \t \n \f \r); size 6 for the other control characters (\u00XX, written apart). UTF-8 goes as it is.
struct Escape {
    char text[2];
    uint8_t size;
};
constexpr std::array<Escape, 256> kEscapes = [] {
    std::array<Escape, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = {{static_cast<char>(c), 0}, uint8_t(c < 0x20 ? 6 : 1)};
    const std::pair<char, char> shortEscapes[] = {{'"', '"'},  {'\\', '\\'}, {'\b', 'b'}, {'\t', 't'},
                                                  {'\n', 'n'}, {'\f', 'f'},   {'\r', 'r'}};
    for (const auto& [c, letter] : shortEscapes) table[static_cast<unsigned char>(c)] = {{'\\', letter}, 2};
    return table;
}();
} // namespace

void AppendJsonFieldName(std::string& out, const char* name, bool first) {
    const size_t n = std::strlen(name);
    const size_t start = out.size();
    out.resize(start + n + (first ? 3 : 4));
    char* o = out.data() + start;
    if (!first) *o++ = ',';
    *o++ = '"';
    std::memcpy(o, name, n);
    o += n;
    o[0] = '"';
    o[1] = ':';
}

void AppendJsonString(std::string& out, std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    // Room for every byte to take two; each \u00XX makes more. No branch per byte (a block's text inside the
    // save set has a quote every few bytes): each byte writes two and moves on by its size. The room keeps
    // two bytes for each byte still to come, so the second byte written for a plain one always fits.
    const size_t start = out.size();
    out.resize(start + 2 * s.size() + 2);
    char* o = out.data() + start;
    *o++ = '"';
    unsigned char high = 0;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        high |= c;
        const Escape& e = kEscapes[c];
        if (e.size > 2) {
            const size_t at = static_cast<size_t>(o - out.data());
            out.resize(out.size() + 4);
            o = out.data() + at;
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            std::memcpy(o, escape, sizeof escape);
            o += sizeof escape;
            continue;
        }
        std::memcpy(o, e.text, 2);
        o += e.size;
    }
    *o++ = '"';
    out.resize(static_cast<size_t>(o - out.data()));
    if (high < 0x80) return;
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t n = Utf8SequenceAt(s, i);
        if (n == 0) {
            // Not valid UTF-8: the dump decides how much each bad byte run is replaced by.
            out.resize(start);
            out += DumpJson(Json(std::string(s)));
            return;
        }
        i += n;
    }
}

} // namespace detail

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
    }
}

void JsonPath::AppendTo(std::string& out) const {
    if (mParent) mParent->AppendTo(out);
    if (!mParent) {
        out += mKey ? mKey : "";
    } else if (mKey) {
        out += '.';
        out += mKey;
    } else {
        out += '[';
        out += std::to_string(mIndex);
        out += ']';
    }
}

std::string JsonPath::Text() const {
    std::string out;
    AppendTo(out);
    return out;
}

std::string JsonReader::Path() const {
    std::string p = mBase ? mBase->Text() : mRoot;
    for (const Step& step : mPath) {
        if (step.isIndex) {
            p += '[';
            p += std::to_string(step.index);
            p += ']';
        } else {
            p += '.';
            p += step.key ? step.key : step.ownedKey.c_str();
        }
    }
    return p;
}

} // namespace engine
