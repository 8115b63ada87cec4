#include "data/tables/ColorRGBA.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

std::optional<ColorRGBA> ColorRGBA::ParseHtml(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        std::string lower = Lower(text);
        if (lower == "gray") lower = "grey";
        if (lower == "green") return ColorRGBA{0, 0.501961f, 0, 1};
        if (lower == "magenta") lower = "fuchsia";
        for (const auto& n : kNamed)
            if (n.name == lower) return n.color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
    auto nibble = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
    switch (hex.size()) {
    case 3: return ColorRGBA{nibble(0), nibble(1), nibble(2), 1};
    case 4: return ColorRGBA{nibble(0), nibble(1), nibble(2), nibble(3)};
    case 6: return ColorRGBA{byte(0), byte(2), byte(4), 1};
    case 8: return ColorRGBA{byte(0), byte(2), byte(4), byte(6)};
    default: return std::nullopt;
    }
}

std::string ColorRGBA::ToHtml() const {
    auto to255 = [](float v) {
        long n = std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f);
        return static_cast<unsigned>(n);
    };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", to255(r), to255(g), to255(b), to255(a));
    return buf;
}

void WriteJsonValue(engine::Json& out, const ColorRGBA& v) { out = v.ToHtml(); }

bool ReadJsonValue(const engine::Json& j, ColorRGBA& out, engine::JsonReader& r) {
    if (!j.is_string()) return r.Fail(std::string("expected a colour text, got ") + engine::JsonTypeName(j)), false;
    auto c = ColorRGBA::ParseHtml(j.get<std::string>());
    if (!c) return r.Fail("'" + j.get<std::string>() + "' is not a colour (#RRGGBB, #RRGGBBAA or a colour name)"), false;
    out = *c;
    return true;
}
