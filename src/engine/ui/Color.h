#pragma once
// An RGBA colour with components 0-1. Templates write it as "#RRGGBB", "#RRGGBBAA", a name ("white") or an
// array [r, g, b, a] of 0-1 values; it is written back as "#RRGGBBAA".
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/data/Json.h"

namespace engine::ui {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color FromBytes(int r, int g, int b, int a = 255);
    static Color FromVec4(const glm::vec4& v) { return {v.r, v.g, v.b, v.a}; }

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (the '#' is optional) or a colour name; nullopt otherwise.
    static std::optional<Color> Parse(std::string_view text);
    std::string ToHex() const; // "#RRGGBBAA"

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(const Color& from, const Color& to, float t);

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    bool operator==(const Color& o) const = default;
};

void WriteJsonValue(Json& out, const Color& c);
bool ReadJsonValue(const Json& j, Color& out, JsonReader& r);

} // namespace engine::ui
