#pragma once
// An RGBA colour of floats 0..1, written in assets as HTML text ("#RRGGBB" or "#RRGGBBAA").
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/Json.h"

struct ColorRGBA {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const ColorRGBA&) const = default;

    // "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", "clear" ...); nullopt otherwise (the short
    // "#RGB" forms too).
    static std::optional<ColorRGBA> ParseHtml(std::string_view text);
    std::string ToHtml() const; // "#RRGGBBAA"
};

void WriteJsonValue(engine::Json& out, const ColorRGBA& v);
bool ReadJsonValue(const engine::Json& j, ColorRGBA& out, engine::JsonReader& r);
