#pragma once
// UTF-8 helpers for text entry and layout: counting and cutting by code point, never inside a sequence.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Utf8 {
public:
    // Decodes the code point at `pos` and moves `pos` past it; an invalid byte gives U+FFFD and moves one byte.
    static char32_t Next(std::string_view s, size_t& pos);
    static void Append(std::string& out, char32_t cp);
    // Valid text with every invalid sequence replaced by U+FFFD.
    static std::string Sanitize(std::string_view s);
    static bool IsValid(std::string_view s);
    static size_t Length(std::string_view s);
    // Byte offset of code point `index` (the size of the string when index is past the end).
    static size_t Offset(std::string_view s, size_t index);
    static std::u32string Decode(std::string_view s);
    static std::string Encode(std::u32string_view s);
};

} // namespace engine::ui
