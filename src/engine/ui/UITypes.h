#pragma once
// Small value types shared by the UI: rectangles, paddings, alignment, and the enums templates name.
// Enums read from a template as their name ("MiddleCenter") or their number, and are written as their name.
#include <algorithm>
#include <string>

#include <glm/vec2.hpp>

#include "engine/data/Json.h"
#include "engine/data/Reflect.h"

namespace engine::ui {

// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    KF_FIELDS(Rect, x, y, width, height)

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    // The overlap of two rectangles (zero size when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b);
    bool operator==(const Rect& o) const = default;
};

// Space inside an element's edges (layout groups, list view).
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    KF_FIELDS(RectOffset, left, right, top, bottom)

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    bool operator==(const RectOffset& o) const = default;
};

// Where content sits in a box; also the child alignment of layout groups.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// 0, 0.5 or 1 along x (left to right) for an anchor.
inline float HorizontalFactor(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0, 0.5 or 1 from the top down for an anchor.
inline float VerticalFactorFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

enum class Axis { Horizontal = 0, Vertical = 1 };

namespace detail {
void WriteEnumName(Json& out, int value, const char* const* names, int count);
bool ReadEnumName(const Json& j, int& out, const char* const* names, int count, const char* typeName, JsonReader& r);
} // namespace detail

} // namespace engine::ui

// Gives an enum of engine::ui name-based JSON. Use inside namespace engine::ui, names in value order.
#define KF_UI_ENUM_JSON(Enum, ...)                                                                                    \
    inline const char* const* Enum##Names(int& count) {                                                               \
        static const char* const names[] = {__VA_ARGS__};                                                             \
        count = static_cast<int>(sizeof(names) / sizeof(names[0]));                                                   \
        return names;                                                                                                 \
    }                                                                                                                 \
    inline void WriteJsonValue(::engine::Json& out, const Enum& v) {                                                  \
        int count = 0;                                                                                                \
        const char* const* names = Enum##Names(count);                                                                \
        ::engine::ui::detail::WriteEnumName(out, static_cast<int>(v), names, count);                                  \
    }                                                                                                                 \
    inline bool ReadJsonValue(const ::engine::Json& j, Enum& v, ::engine::JsonReader& r) {                            \
        int count = 0;                                                                                                \
        const char* const* names = Enum##Names(count);                                                                \
        int raw = 0;                                                                                                  \
        if (!::engine::ui::detail::ReadEnumName(j, raw, names, count, #Enum, r)) return false;                        \
        v = static_cast<Enum>(raw);                                                                                   \
        return true;                                                                                                  \
    }

namespace engine::ui {
KF_UI_ENUM_JSON(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                "LowerLeft", "LowerCenter", "LowerRight")
KF_UI_ENUM_JSON(Axis, "Horizontal", "Vertical")
} // namespace engine::ui
