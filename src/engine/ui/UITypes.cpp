/*
 * Computes rectangle overlap and converts enum values to and from JSON for the functions
 * KF_UI_ENUM_JSON generates. Those pass a name table in value order, so an index into the table is
 * the enum's value. A failed read reports through the JsonReader and leaves the output untouched.
 */
#include "engine/ui/UITypes.h"

namespace engine::ui {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin());
    const float y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax());
    const float y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that only touch count as apart: x ranges 0 to 2 and 2 to 4 give x0 = x1 = 2.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace detail {

void WriteEnumName(Json& out, int value, const char* const* names, int count) {
    // A value outside the table is written as its number, which ReadEnumName rejects as out of
    // range.
    if (value >= 0 && value < count) out = names[value];
    else out = value;
}

bool ReadEnumName(const Json& j, int& out, const char* const* names, int count, const char* typeName, JsonReader& r) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (int i = 0; i < count; ++i)
            if (s == names[i]) {
                out = i;
                return true;
            }
        std::string choices;
        for (int i = 0; i < count; ++i) choices += (i ? ", " : "") + std::string(names[i]);
        r.Fail(std::string("unknown ") + typeName + " \"" + s + "\" (one of " + choices + ")");
        return false;
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < 0 || v >= count) return r.Fail(std::string(typeName) + " " + std::to_string(v) + " out of range"), false;
        out = static_cast<int>(v);
        return true;
    }
    r.Fail(std::string("expected a ") + typeName + " name, got " + JsonTypeName(j));
    return false;
}

} // namespace detail
} // namespace engine::ui
