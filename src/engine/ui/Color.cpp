/*
 * Converts colours between text, JSON and float components. Text goes through Parse, which tries
 * the name table and then hex digits, and ToHex makes the way back by rounding each component to a
 * byte. The JSON reader takes a string, an array or an object and hands strings to Parse, while
 * the writer emits only the hex form, so a written colour keeps 8 bits per component and loses
 * what lies outside 0-1. ReadJsonValue touches its output only on success.
 */
#include "engine/ui/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Color color;
};

// The names rich text and templates accept.
constexpr NamedColor kNames[] = {
    {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},
    {"clear", {0, 0, 0, 0}},
};

// Clamping first keeps the result within 0-255, so it fits two hex digits. 0.5 becomes 127.5 and
// rounds to 128, written as 80.
int ToByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Color Color::FromBytes(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    } else {
        // Without a '#' the names go first, in any letter case; text that matches none is still
        // tried as hex digits below.
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const auto& n : kNames)
            if (lower == n.name) return n.color;
    }
    // Once every character is known to be a digit, the lambdas below can't meet a -1. Empty text
    // passes this loop and ends in the default case.
    for (char c : text)
        if (HexDigit(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) { return HexDigit(text[i]) * 16 + HexDigit(text[i + 1]); };
    // One digit stands for itself doubled, as 17 * d = 16 * d + d: "8" gives 136, the same as
    // "88".
    auto single = [&](size_t i) { return HexDigit(text[i]) * 17; };
    switch (text.size()) {
    case 3: return FromBytes(single(0), single(1), single(2));
    case 4: return FromBytes(single(0), single(1), single(2), single(3));
    case 6: return FromBytes(pair(0), pair(2), pair(4));
    case 8: return FromBytes(pair(0), pair(2), pair(4), pair(6));
    default: return std::nullopt;
    }
}

std::string Color::ToHex() const {
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

void WriteJsonValue(Json& out, const Color& c) { out = c.ToHex(); }

bool ReadJsonValue(const Json& j, Color& out, JsonReader& r) {
    if (j.is_string()) {
        auto parsed = Color::Parse(j.get<std::string>());
        if (!parsed) return r.Fail("expected a colour such as \"#RRGGBBAA\", got \"" + j.get<std::string>() + "\""), false;
        out = *parsed;
        return true;
    }
    if (j.is_array()) {
        if (j.size() < 3 || j.size() > 4) return r.Fail("a colour array needs 3 or 4 numbers"), false;
        // Alpha starts at 1, so an array of three numbers is opaque.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return r.Fail("a colour array holds numbers from 0 to 1"), false;
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_object()) {
        // Starts as opaque white, so a missing key leaves its component at 1: an object with only
        // "r" at 0 reads as 0, 1, 1, 1.
        Color c;
        const char* keys[] = {"r", "g", "b", "a"};
        float* slots[] = {&c.r, &c.g, &c.b, &c.a};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) return r.Fail(std::string("colour component ") + keys[i] + " is not a number"), false;
            *slots[i] = it->get<float>();
        }
        out = c;
        return true;
    }
    r.Fail(std::string("expected a colour, got ") + JsonTypeName(j));
    return false;
}

} // namespace engine::ui
