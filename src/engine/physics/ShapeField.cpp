/*
 * Holds the process-wide count of shape field writes and the JSON functions of the fields. Writing
 * hands the plain value to the codec, and reading ends in an ordinary assignment, so a loaded
 * field raises the count too.
 */
#include "engine/physics/ShapeField.h"

#include <atomic>

#include "engine/data/Json.h"
#include "engine/physics/ConvexShape2D.h"

namespace engine {

namespace {
// Relaxed: the physics world reads it on the thread that writes the fields.
std::atomic<uint64_t> gShapeFieldEpoch{1};

// Reads into a plain copy and assigns it only on success, so a failed read leaves both the field
// and the count as they were.
template <class T> bool ReadInto(const Json& j, ShapeField<T>& field, JsonReader& r) {
    T value = field;
    if (!ReadJson(j, value, r)) return false;
    field = value;
    return true;
}
} // namespace

uint64_t ShapeFieldEpoch() { return gShapeFieldEpoch.load(std::memory_order_relaxed); }

void detail::ShapeFieldWritten() {
    // A separate load and store, not one atomic increment, which relies on a single writing
    // thread: two at once could both read 7 and both store 8.
    gShapeFieldEpoch.store(gShapeFieldEpoch.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void WriteJsonValue(Json& out, const ShapeField<glm::vec2>& v) { WriteJson(out, v.Get()); }
bool ReadJsonValue(const Json& j, ShapeField<glm::vec2>& v, JsonReader& r) { return ReadInto(j, v, r); }
void WriteJsonTextValue(std::string& out, const ShapeField<glm::vec2>& v) { WriteJsonText(out, v.Get()); }
void WriteJsonValue(Json& out, const ShapeField<float>& v) { WriteJson(out, v.Get()); }
bool ReadJsonValue(const Json& j, ShapeField<float>& v, JsonReader& r) { return ReadInto(j, v, r); }
void WriteJsonTextValue(std::string& out, const ShapeField<float>& v) { WriteJsonText(out, v.Get()); }
void WriteJsonValue(Json& out, const ShapeField<CapsuleDirection2D>& v) { WriteJson(out, v.Get()); }
bool ReadJsonValue(const Json& j, ShapeField<CapsuleDirection2D>& v, JsonReader& r) { return ReadInto(j, v, r); }
void WriteJsonTextValue(std::string& out, const ShapeField<CapsuleDirection2D>& v) { WriteJsonText(out, v.Get()); }

} // namespace engine
