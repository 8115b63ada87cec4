/*
 * Converts enums to and from JSON through a table of names in which a value's number is its
 * position, so a table must list its names in the order of the enum's values, counting from 0. A
 * failed read reports through the reader and leaves the output as it was.
 */
#pragma once
// Timeline files write their enums by name ("loop") and accept the number too.
#include <cstddef>
#include <string>

#include "engine/data/Json.h"

namespace engine::detail {

template <class E, size_t N> void WriteNamedEnum(Json& out, E v, const char* const (&names)[N]) {
    const auto i = static_cast<size_t>(v);
    // A value past the table goes out as a number: with three names, 2 writes the third name and 5
    // writes 5.
    out = i < N ? Json(names[i]) : Json(static_cast<int>(i));
}

template <class E, size_t N> bool ReadNamedEnum(const Json& j, E& out, JsonReader& r, const char* const (&names)[N]) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) {
                out = static_cast<E>(i);
                return true;
            }
        std::string known;
        for (size_t i = 0; i < N; ++i) known += (i ? ", " : "") + std::string(names[i]);
        r.Fail("unknown value '" + s + "' (expected one of " + known + ")");
        return false;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v >= 0 && v < static_cast<int64_t>(N)) {
            out = static_cast<E>(v);
            return true;
        }
        r.Fail("value out of range");
        return false;
    }
    r.Fail(std::string("expected a name, got ") + JsonTypeName(j));
    return false;
}

} // namespace engine::detail
