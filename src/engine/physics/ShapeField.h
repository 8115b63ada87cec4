#pragma once
// A collider's shape field (offset, size, radius, direction). It reads and assigns like the plain value it
// holds, and every assignment counts in a process-wide count, ShapeFieldEpoch(), which the physics queries
// compare instead of every collider's fields: unchanged, no shape field was written since they last looked.
// Assign the whole value (`size = {w, h}`, `size += d`): a vector's component written alone (`size.x = w`)
// writes the base vector, which the count does not see until something else changes.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonReader;
enum class CapsuleDirection2D;

// Only grows, never reset: a cache compares it for a change, and a reset could make a stale one look current.
uint64_t ShapeFieldEpoch();
namespace detail {
void ShapeFieldWritten();
}

// Made from a value only explicitly, so a plain float or vector never turns into one on the way to an
// overload (the JSON functions below would then take every float and vector).

// A float or an enum.
template <class T> class ShapeField {
public:
    ShapeField() = default;
    explicit ShapeField(const T& value) : mValue(value) {}
    ShapeField(const ShapeField&) = default;
    ShapeField& operator=(const ShapeField& other) { return *this = other.mValue; }
    ShapeField& operator=(const T& value) {
        mValue = value;
        detail::ShapeFieldWritten();
        return *this;
    }
    template <class U> ShapeField& operator+=(const U& u) { return *this = static_cast<T>(mValue + u); }
    template <class U> ShapeField& operator-=(const U& u) { return *this = static_cast<T>(mValue - u); }
    template <class U> ShapeField& operator*=(const U& u) { return *this = static_cast<T>(mValue * u); }
    template <class U> ShapeField& operator/=(const U& u) { return *this = static_cast<T>(mValue / u); }
    operator const T&() const { return mValue; }
    const T& Get() const { return mValue; }

private:
    T mValue{};
};

// A vector: it is a glm::vec2, so reads, components and glm's functions work on it as they are.
template <> class ShapeField<glm::vec2> : public glm::vec2 {
public:
    ShapeField() = default;
    explicit ShapeField(const glm::vec2& value) : glm::vec2(value) {}
    ShapeField(const ShapeField&) = default;
    ShapeField& operator=(const ShapeField& other) { return *this = static_cast<const glm::vec2&>(other); }
    ShapeField& operator=(const glm::vec2& value) {
        glm::vec2::operator=(value);
        detail::ShapeFieldWritten();
        return *this;
    }
    template <class U> ShapeField& operator+=(const U& u) { return *this = Get() + u; }
    template <class U> ShapeField& operator-=(const U& u) { return *this = Get() - u; }
    template <class U> ShapeField& operator*=(const U& u) { return *this = Get() * u; }
    template <class U> ShapeField& operator/=(const U& u) { return *this = Get() / u; }
    const glm::vec2& Get() const { return *this; }
    ShapeField& operator++() = delete; // not a shape change anyone means; it would write the base unseen
    ShapeField& operator--() = delete;
    ShapeField operator++(int) = delete;
    ShapeField operator--(int) = delete;
};

// JSON as the plain value, byte for byte (found by the codec through argument-dependent lookup).
void WriteJsonValue(nlohmann::ordered_json& out, const ShapeField<glm::vec2>& v);
bool ReadJsonValue(const nlohmann::ordered_json& j, ShapeField<glm::vec2>& v, JsonReader& r);
void WriteJsonTextValue(std::string& out, const ShapeField<glm::vec2>& v);
void WriteJsonValue(nlohmann::ordered_json& out, const ShapeField<float>& v);
bool ReadJsonValue(const nlohmann::ordered_json& j, ShapeField<float>& v, JsonReader& r);
void WriteJsonTextValue(std::string& out, const ShapeField<float>& v);
void WriteJsonValue(nlohmann::ordered_json& out, const ShapeField<CapsuleDirection2D>& v);
bool ReadJsonValue(const nlohmann::ordered_json& j, ShapeField<CapsuleDirection2D>& v, JsonReader& r);
void WriteJsonTextValue(std::string& out, const ShapeField<CapsuleDirection2D>& v);

} // namespace engine
