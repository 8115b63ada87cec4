#pragma once
// The ordered-JSON codec over reflected records (Reflect.h).
//   Writing: fields in declaration order, enums as integers, nested records as objects, sequences as arrays,
//   maps as {"_keys":[...],"_values":[...]}, floats as the shortest text that reads back as the same float
//   (at most 9 significant digits: 1.1 stays "1.1", 1.2345678 is "1.2345678"; whole values as integers: 15,
//   not 15.0). ToJsonText writes that text straight from the record, byte for byte what DumpJson(ToJson(v))
//   gives, without building the tree.
//   Reading is lenient: a missing member keeps its default, an unknown member is ignored; a value of the wrong
//   type fails the read with the JSON path of the value ("$.parts[3].id: expected a number, got a string").
//   The path is only put into words when a read fails.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/data/Reflect.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Compact dump that never throws on bad UTF-8 (it is replaced).
std::string DumpJson(const Json& j, int indent = -1);
// Parses text (comments allowed); on failure returns false and a message.
bool ParseJson(std::string_view text, Json& out, std::string* error = nullptr, bool allowComments = true);

// Half-to-even rounding to a whole number (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);
int RoundToInt(double value);
// Text for people (messages, labels): the shortest form with at most 7 significant digits, so float noise
// does not show: 15.000001f -> "15", 0.1f -> "0.1". Saved data does not use it (see FloatForJson).
std::string FormatFloat(double value);
// The value a float field is written as: the double of the shortest text that reads back as the same float
// (at most 9 significant digits), so a value survives any number of saves.
double FloatForJson(float value);

struct JsonReadError {
    std::string path;
    std::string message;
    std::string Text() const { return path + ": " + message; }
};

// A JSON path as a walk goes down ("$.parts[3].id"): each step lives on the stack of the walk and points at
// the step above, so nothing is put into words unless Text() is asked for (when something is reported).
// A key is kept as a pointer and must outlive the step (field names and literals do).
class JsonPath {
public:
    explicit JsonPath(const char* root = "$") : mKey(root) {}
    JsonPath Key(const char* key) const { return JsonPath(this, key, 0); }
    JsonPath Index(size_t index) const { return JsonPath(this, nullptr, index); }
    std::string Text() const;

private:
    JsonPath(const JsonPath* parent, const char* key, size_t index) : mParent(parent), mKey(key), mIndex(index) {}
    void AppendTo(std::string& out) const;

    const JsonPath* mParent = nullptr;
    const char* mKey;  // nullptr for an index step
    size_t mIndex = 0;
};

// Tracks the JSON path while reading and holds the first error. The path is built only for that error.
class JsonReader {
public:
    explicit JsonReader(std::string root = "$") : mRoot(std::move(root)) {}
    // Below a path of the caller's, which must outlive the reader.
    explicit JsonReader(const JsonPath& base) : mBase(&base) {}
    bool Failed() const { return mError.has_value(); }
    const std::optional<JsonReadError>& Error() const { return mError; }
    std::string ErrorText() const { return mError ? mError->Text() : std::string(); }
    void Fail(const std::string& message) {
        if (!mError) mError = JsonReadError{Path(), message};
    }
    std::string Path() const;
    // A key that outlives the push (a field name, a literal); any other key is copied.
    void PushKey(const char* key) { mPath.push_back({key, 0, {}, false}); }
    void PushKey(const std::string& key) { mPath.push_back({nullptr, 0, key, false}); }
    void PushIndex(size_t i) { mPath.push_back({nullptr, i, {}, true}); }
    void Pop() { mPath.pop_back(); }

private:
    struct Step {
        const char* key;
        size_t index;
        std::string ownedKey;
        bool isIndex;
    };
    std::string mRoot;
    const JsonPath* mBase = nullptr;
    std::vector<Step> mPath;
    std::optional<JsonReadError> mError;
};

const char* JsonTypeName(const Json& j);

// ---- traits -------------------------------------------------------------------------------------------------

template <class T> struct IsVectorLike : std::false_type {};
template <class T, class A> struct IsVectorLike<std::vector<T, A>> : std::true_type {};
template <class T, class A> struct IsVectorLike<std::list<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsMapLike : std::false_type {};
template <class K, class V, class C, class A> struct IsMapLike<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A> struct IsMapLike<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q> struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};

// A type can take part in JSON by providing these two free functions (found by argument-dependent lookup):
//   void WriteJsonValue(Json& out, const T& v);   bool ReadJsonValue(const Json& j, T& out, JsonReader& r);
template <class T>
concept CustomJson = requires(Json& out, const Json& in, const T& cv, T& v, JsonReader& r) {
    WriteJsonValue(out, cv);
    { ReadJsonValue(in, v, r) } -> std::convertible_to<bool>;
};

// ---- writing ------------------------------------------------------------------------------------------------

namespace detail {
// How a float field is written: a whole number as an integer (15, not 15.0), anything else as the double of
// its shortest text; JSON has no infinities, so those and NaN are 0.
struct FloatValue {
    bool whole;
    int64_t integer;
    double value;
};
FloatValue FloatJsonValue(float v);
} // namespace detail

template <class T> void WriteJson(Json& out, const T& v);

template <class T> Json ToJson(const T& v) {
    Json j;
    WriteJson(j, v);
    return j;
}

template <class T> void WriteJson(Json& out, const T& v) {
    if constexpr (CustomJson<T>) {
        WriteJsonValue(out, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        out = v;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        const detail::FloatValue f = detail::FloatJsonValue(v);
        if (f.whole) out = f.integer;
        else out = f.value;
    } else if constexpr (std::is_floating_point_v<T>) {
        out = std::isfinite(v) ? static_cast<double>(v) : 0.0;
    } else if constexpr (std::is_integral_v<T>) {
        out = v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = v;
    } else if constexpr (IsOptional<T>::value) {
        if (v) WriteJson(out, *v);
        else out = nullptr;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (v) WriteJson(out, *v);
        else out = nullptr;
    } else if constexpr (IsVectorLike<T>::value || IsStdArray<T>::value) {
        out = Json::array();
        for (const auto& e : v) {
            Json item;
            WriteJson(item, e);
            out.push_back(std::move(item));
        }
    } else if constexpr (IsMapLike<T>::value) {
        Json keys = Json::array(), values = Json::array();
        for (const auto& [k, val] : v) {
            Json jk, jv;
            WriteJson(jk, k);
            WriteJson(jv, val);
            keys.push_back(std::move(jk));
            values.push_back(std::move(jv));
        }
        out = Json::object();
        out["_keys"] = std::move(keys);
        out["_values"] = std::move(values);
    } else if constexpr (IsGlmVec<T>::value) {
        static const char* names[] = {"x", "y", "z", "w"};
        out = Json::object();
        for (glm::length_t i = 0; i < T::length(); ++i) WriteJson(out[names[i]], v[i]);
    } else if constexpr (Reflected<T>) {
        out = Json::object();
        ForEachField(v, [&](const char* name, const auto& member) { WriteJson(out[name], member); });
    } else {
        static_assert(sizeof(T) == 0, "type cannot be written as JSON: add KF_FIELDS or WriteJsonValue");
    }
}

// ---- writing straight to text ---------------------------------------------------------------------------------
// WriteJsonText appends what DumpJson(ToJson(v)) would give, byte for byte, without the tree. A custom type
// can give its text form with a free function found by argument-dependent lookup,
//   void WriteJsonTextValue(std::string& out, const T& v);
// one without it is written through its WriteJsonValue tree.

template <class T>
concept CustomJsonText = requires(std::string& out, const T& cv) { WriteJsonTextValue(out, cv); };

namespace detail {
// A string as the dump writes it: quotes, the short escapes, \u00XX for other control characters, UTF-8 as
// it is; a string that is not valid UTF-8 goes through the dump's own replacement.
void AppendJsonString(std::string& out, std::string_view s);
// A double as the dump writes it (the shortest text that reads back the same; 2.0 stays "2.0").
void AppendJsonDouble(std::string& out, double value);
void AppendJsonFloat(std::string& out, float value);
template <class I> void AppendJsonInteger(std::string& out, I value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<size_t>(res.ptr - buf));
}
// A member's name and colon, after a comma unless it is the first. Field names are identifiers: nothing in
// them to escape.
void AppendJsonFieldName(std::string& out, const char* name, bool first);
} // namespace detail

template <class T> void WriteJsonText(std::string& out, const T& v);

// Key-value pairs (a map's entries) as {"_keys":[...],"_values":[...]}.
template <class Entries> void WriteJsonTextKeyValues(std::string& out, const Entries& entries) {
    out += "{\"_keys\":[";
    bool first = true;
    for (const auto& entry : entries) {
        if (!first) out += ',';
        first = false;
        WriteJsonText(out, entry.first);
    }
    out += "],\"_values\":[";
    first = true;
    for (const auto& entry : entries) {
        if (!first) out += ',';
        first = false;
        WriteJsonText(out, entry.second);
    }
    out += "]}";
}

template <class T> void WriteJsonText(std::string& out, const T& v) {
    if constexpr (CustomJsonText<T>) {
        WriteJsonTextValue(out, v);
    } else if constexpr (CustomJson<T>) {
        Json j;
        WriteJsonValue(j, v);
        out += DumpJson(j);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        detail::AppendJsonInteger(out, static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v)));
    } else if constexpr (std::is_same_v<T, float>) {
        detail::AppendJsonFloat(out, v);
    } else if constexpr (std::is_floating_point_v<T>) {
        detail::AppendJsonDouble(out, std::isfinite(v) ? static_cast<double>(v) : 0.0);
    } else if constexpr (std::is_integral_v<T>) {
        detail::AppendJsonInteger(out, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        detail::AppendJsonString(out, v);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (v) WriteJsonText(out, *v);
        else out += "null";
    } else if constexpr (IsVectorLike<T>::value || IsStdArray<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ',';
            first = false;
            WriteJsonText(out, e);
        }
        out += ']';
    } else if constexpr (IsMapLike<T>::value) {
        WriteJsonTextKeyValues(out, v);
    } else if constexpr (IsGlmVec<T>::value) {
        static const char* names[] = {"\"x\":", "\"y\":", "\"z\":", "\"w\":"};
        out += '{';
        for (glm::length_t i = 0; i < T::length(); ++i) {
            if (i > 0) out += ',';
            out += names[i];
            WriteJsonText(out, v[i]);
        }
        out += '}';
    } else if constexpr (Reflected<T>) {
        out += '{';
        bool first = true;
        ForEachField(v, [&](const char* name, const auto& member) {
            detail::AppendJsonFieldName(out, name, first);
            first = false;
            WriteJsonText(out, member);
        });
        out += '}';
    } else {
        static_assert(sizeof(T) == 0, "type cannot be written as JSON: add KF_FIELDS or WriteJsonValue");
    }
}

template <class T> std::string ToJsonText(const T& v) {
    std::string out;
    WriteJsonText(out, v);
    return out;
}

// ---- reading ------------------------------------------------------------------------------------------------

// Finds the members of an object by name for a reader that asks in field order. Files we wrote list the
// fields in that order, so the member after the last one found is tried first; anything else is looked up.
class JsonMemberFinder {
public:
    explicit JsonMemberFinder(const Json& object) : mObject(object), mNext(object.begin()) {}
    const Json* Find(const char* name) {
        if (mNext != mObject.end() && mNext.key() == name) return &*mNext++;
        auto it = mObject.find(name);
        if (it == mObject.end()) return nullptr;
        mNext = std::next(it);
        return &*it;
    }

private:
    const Json& mObject;
    Json::const_iterator mNext;
};

template <class T> bool ReadJson(const Json& j, T& out, JsonReader& r);

namespace detail {
template <class I> bool ReadInteger(const Json& j, I& out, JsonReader& r) {
    if (j.is_number_integer()) {
        if constexpr (std::is_unsigned_v<I>) {
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return r.Fail("number out of range"), false;
                out = static_cast<I>(u);
                return true;
            }
            int64_t s = j.get<int64_t>();
            if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                return r.Fail("number out of range"), false;
            out = static_cast<I>(s);
            return true;
        } else {
            if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return r.Fail("number out of range"), false;
            int64_t s = j.get<int64_t>();
            if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) || s > static_cast<int64_t>(std::numeric_limits<I>::max()))
                return r.Fail("number out of range"), false;
            out = static_cast<I>(s);
            return true;
        }
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::floor(d) != d) return r.Fail("expected a whole number, got " + FormatFloat(d)), false;
        if (d < static_cast<double>(std::numeric_limits<I>::min()) || d > static_cast<double>(std::numeric_limits<I>::max()))
            return r.Fail("number out of range"), false;
        out = static_cast<I>(d);
        return true;
    }
    r.Fail(std::string("expected a number, got ") + JsonTypeName(j));
    return false;
}
} // namespace detail

template <class T> bool ReadJson(const Json& j, T& out, JsonReader& r) {
    if constexpr (CustomJson<T>) {
        return ReadJsonValue(j, out, r);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return r.Fail(std::string("expected true or false, got ") + JsonTypeName(j)), false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!detail::ReadInteger(j, raw, r)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return r.Fail(std::string("expected a number, got ") + JsonTypeName(j)), false;
        out = static_cast<T>(j.get<double>());
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return detail::ReadInteger(j, out, r);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return r.Fail(std::string("expected a string, got ") + JsonTypeName(j)), false;
        out = j.get<std::string>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type v{};
        if (!ReadJson(j, v, r)) return false;
        out = std::move(v);
        return true;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        auto v = std::make_shared<typename T::element_type>();
        if (!ReadJson(j, *v, r)) return false;
        out = std::move(v);
        return true;
    } else if constexpr (IsVectorLike<T>::value) {
        if (!j.is_array()) return r.Fail(std::string("expected an array, got ") + JsonTypeName(j)), false;
        T result;
        size_t i = 0;
        for (const auto& item : j) {
            typename T::value_type v{};
            r.PushIndex(i++);
            bool ok = ReadJson(item, v, r);
            r.Pop();
            if (!ok) return false;
            result.push_back(std::move(v));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsStdArray<T>::value) {
        if (!j.is_array()) return r.Fail(std::string("expected an array, got ") + JsonTypeName(j)), false;
        if (j.size() != out.size())
            return r.Fail("expected " + std::to_string(out.size()) + " items, got " + std::to_string(j.size())), false;
        for (size_t i = 0; i < out.size(); ++i) {
            r.PushIndex(i);
            bool ok = ReadJson(j[i], out[i], r);
            r.Pop();
            if (!ok) return false;
        }
        return true;
    } else if constexpr (IsMapLike<T>::value) {
        if (!j.is_object()) return r.Fail(std::string("expected an object with _keys and _values, got ") + JsonTypeName(j)), false;
        T result;
        auto keys = j.find("_keys");
        auto values = j.find("_values");
        if (keys == j.end() && values == j.end()) {
            out = std::move(result); // lenient: an empty object is an empty map
            return true;
        }
        if (keys == j.end() || values == j.end() || !keys->is_array() || !values->is_array())
            return r.Fail("a map needs the arrays _keys and _values"), false;
        if (keys->size() != values->size()) return r.Fail("_keys and _values differ in length"), false;
        for (size_t i = 0; i < keys->size(); ++i) {
            typename T::key_type k{};
            typename T::mapped_type v{};
            r.PushKey("_keys");
            r.PushIndex(i);
            bool ok = ReadJson((*keys)[i], k, r);
            r.Pop();
            r.Pop();
            if (!ok) return false;
            r.PushKey("_values");
            r.PushIndex(i);
            ok = ReadJson((*values)[i], v, r);
            r.Pop();
            r.Pop();
            if (!ok) return false;
            result[std::move(k)] = std::move(v);
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsGlmVec<T>::value) {
        static const char* names[] = {"x", "y", "z", "w"};
        if (j.is_array()) {
            for (glm::length_t i = 0; i < T::length() && i < static_cast<glm::length_t>(j.size()); ++i) {
                r.PushIndex(static_cast<size_t>(i));
                bool ok = ReadJson(j[static_cast<size_t>(i)], out[i], r);
                r.Pop();
                if (!ok) return false;
            }
            return true;
        }
        if (!j.is_object()) return r.Fail(std::string("expected a vector, got ") + JsonTypeName(j)), false;
        for (glm::length_t i = 0; i < T::length(); ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            r.PushKey(names[i]);
            bool ok = ReadJson(*it, out[i], r);
            r.Pop();
            if (!ok) return false;
        }
        return true;
    } else if constexpr (Reflected<T>) {
        if (!j.is_object()) return r.Fail(std::string("expected an object, got ") + JsonTypeName(j)), false;
        bool ok = true;
        JsonMemberFinder members(j);
        ForEachField(out, [&](const char* name, auto& member) {
            if (!ok) return;
            const Json* value = members.Find(name);
            if (!value) return; // missing: keep the default
            r.PushKey(name);
            ok = ReadJson(*value, member, r);
            r.Pop();
        });
        return ok;
    } else {
        static_assert(sizeof(T) == 0, "type cannot be read from JSON: add KF_FIELDS or ReadJsonValue");
    }
}

// Reads a whole value; on failure `out` is untouched and *error holds "path: message".
template <class T> bool FromJson(const Json& j, T& out, std::string* error = nullptr) {
    JsonReader r;
    T tmp = out;
    if (!ReadJson(j, tmp, r)) {
        if (error) *error = r.ErrorText();
        return false;
    }
    out = std::move(tmp);
    return true;
}

template <class T> bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
    Json j;
    if (!ParseJson(text, j, error)) return false;
    return FromJson(j, out, error);
}

} // namespace engine
