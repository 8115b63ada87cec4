/*
 * Turns colour texts into float channels and back. Reading accepts a name in any letter case or a
 * '#' form, while writing produces only the eight-digit form, so a name does not survive a round
 * trip: "darkblue" is written back as "#00008BFF". The JSON functions wrap these two and turn an
 * unreadable text into a reader fault.
 */
#include "data/tables/ColorRGBA.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/ui/Color.h"

namespace {
// The HTML colour names tables accept (their values differ from the UI's names, so they stay here).
struct NamedColor {
    std::string_view name;
    ColorRGBA color;
};
constexpr std::array<NamedColor, 14> kNamed{{
    {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},        {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.545098f, 1}}, {"lightblue", {0.678431f, 0.847059f, 0.901961f, 1}},
    {"purple", {0.501961f, 0, 0.501961f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},      {"white", {1, 1, 1, 1}},       {"silver", {0.752941f, 0.752941f, 0.752941f, 1}},
    {"grey", {0.501961f, 0.501961f, 0.501961f, 1}}, {"black", {0, 0, 0, 1}}, {"clear", {0, 0, 0, 0}},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII text.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

std::optional<ColorRGBA> ColorRGBA::ParseHtml(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        std::string lower = Lower(text);
        // Second spellings are handled before the table search: "gray" and "magenta" are mapped to
        // their table names, and "green" is answered directly because the table has no such entry.
        if (lower == "gray") lower = "grey";
        if (lower == "green") return ColorRGBA{0, 0.501961f, 0, 1};
        if (lower == "magenta") lower = "fuchsia";
        for (const auto& n : kNamed)
            if (n.name == lower) return n.color;
        return std::nullopt;
    }
    // '#' and six or eight hex digits, as HTML colour texts are; the UI's short forms are not colours here.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    auto c = engine::ui::Color::Parse(text);
    if (!c) return std::nullopt;
    return ColorRGBA{c->r, c->g, c->b, c->a};
}

std::string ColorRGBA::ToHtml() const {
    auto to255 = [](float v) {
        // Clamps before scaling, so 1.7 gives 255 and -0.2 gives 0; fmax also turns NaN into 0.
        // Rounding to nearest makes 0.5 (127.5) come out as 128, written "80".
        long n = std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f);
        return static_cast<unsigned>(n);
    };
    // Exactly '#', eight digits and the terminator; the clamp above keeps each channel to two
    // digits.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", to255(r), to255(g), to255(b), to255(a));
    return buf;
}

void WriteJsonValue(engine::Json& out, const ColorRGBA& v) { out = v.ToHtml(); }

bool ReadJsonValue(const engine::Json& j, ColorRGBA& out, engine::JsonReader& r) {
    if (!j.is_string()) return r.Fail(std::string("expected a colour text, got ") + engine::JsonTypeName(j)), false;
    auto c = ColorRGBA::ParseHtml(j.get<std::string>());
    if (!c) return r.Fail("'" + j.get<std::string>() + "' is not a colour (#RRGGBB, #RRGGBBAA or a colour name)"), false;
    // Reached only with a valid colour, so a fault leaves the caller's value unchanged.
    out = *c;
    return true;
}
