#pragma once
// The parameters every analytics event carries: names in the order they were added, each with a value of one
// of six kinds (text, 32-bit or 64-bit float, decimal, 32-bit or 64-bit int). The kinds stay apart because
// the held-event queue stores them by kind and the cloud sink sends floats and ints differently.
//
//   ParameterMap p{{"level", 3}, {"level_mode", "story"}, {"play_time", 41.5f}, {"character", int64_t(7)}};
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A decimal number kept as its exact text ("-12.50"): digits, one optional '.', an optional leading '-'.
class Decimal {
public:
    static std::optional<Decimal> Parse(const std::string& text);
    const std::string& Text() const { return mText; }
    double ToDouble() const;
    bool operator==(const Decimal&) const = default;

private:
    std::string mText = "0";
};

// The stored kinds: STRING 0, FLOAT 1, DOUBLE 2, DECIMAL 3, INT 4, LONG 5.
enum class eValueType : int { STRING = 0, FLOAT = 1, DOUBLE = 2, DECIMAL = 3, INT = 4, LONG = 5 };

class TrackingValue {
public:
    using Storage = std::variant<std::string, float, double, Decimal, int32_t, int64_t>;

    TrackingValue() : mValue(std::string()) {}
    TrackingValue(std::string v) : mValue(std::move(v)) {}
    TrackingValue(const char* v) : mValue(std::string(v ? v : "")) {}
    TrackingValue(float v) : mValue(v) {}
    TrackingValue(double v) : mValue(v) {}
    TrackingValue(Decimal v) : mValue(std::move(v)) {}
    TrackingValue(int32_t v) : mValue(v) {}
    TrackingValue(int64_t v) : mValue(v) {}

    eValueType Type() const;
    // The value's own text: texts as they are, numbers in the shortest form that reads back the same
    // ('.' as the decimal mark whatever the locale).
    std::string Text() const;
    // The value of that kind read back from its text; a text that does not read as the kind stays a text.
    static TrackingValue Parse(eValueType type, const std::string& text);

    template <class T> const T* Get() const { return std::get_if<T>(&mValue); }
    const Storage& Value() const { return mValue; }
    bool operator==(const TrackingValue&) const = default;

private:
    Storage mValue;
};

class ParameterMap {
public:
    using Entry = std::pair<std::string, TrackingValue>;

    ParameterMap() = default;
    ParameterMap(std::initializer_list<Entry> entries);

    // Replaces the value of an existing name in place, else adds it at the end.
    void Set(const std::string& name, TrackingValue value);
    TrackingValue& operator[](const std::string& name);
    // Points into the map, so a map about to go (a returned copy) cannot be asked.
    const TrackingValue* Find(const std::string& name) const&;
    const TrackingValue* Find(const std::string& name) const&& = delete;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    bool Remove(const std::string& name);
    void Clear() { mEntries.clear(); }
    size_t Size() const { return mEntries.size(); }
    bool Empty() const { return mEntries.empty(); }
    // Every entry of `other`, replacing equal names.
    void Merge(const ParameterMap& other);

    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }
    bool operator==(const ParameterMap&) const = default;

private:
    std::vector<Entry> mEntries;
};
