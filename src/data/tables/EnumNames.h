#pragma once
// Value names of the game's enumerations, for the tools that read enums as text (the spreadsheet import).
// An enum takes part by specialising EnumNames<E> with a `values` array of {name, value}:
//   KF_ENUM_NAMES(ePartType, {"Body", ePartType::Body}, {"Head", ePartType::Head})
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

template <class E> struct EnumNames; // no names: the import cannot read the enum from text

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; EnumNames<E>::typeName; };

template <NamedEnum E> std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [n, v] : EnumNames<E>::values)
        if (n == name) return v;
    return std::nullopt;
}

template <NamedEnum E> std::string_view EnumName(E value) {
    for (const auto& [n, v] : EnumNames<E>::values)
        if (v == value) return n;
    return {};
}

#define KF_ENUM_NAMES(E, ...)                                                                                         \
    template <> struct EnumNames<E> {                                                                                 \
        static constexpr std::string_view typeName = #E;                                                              \
        static constexpr std::pair<std::string_view, E> values[] = {__VA_ARGS__};                                    \
    };
