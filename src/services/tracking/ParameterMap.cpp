/*
 * Holds the typed values and the ordered names that events carry, and turns each value into text
 * and back. Text and Type give the pair that Parse needs to rebuild a value. Set, Merge and the
 * list constructor go through operator[], which searches the entries in order, so a name is held
 * once and keeps its first position.
 */
#include "services/tracking/ParameterMap.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

std::optional<Decimal> Decimal::Parse(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t digits = 0, dots = 0;
    for (size_t j = i; j < text.size(); ++j) {
        if (text[j] >= '0' && text[j] <= '9') ++digits;
        else if (text[j] == '.' && dots == 0) ++dots;
        else return std::nullopt;
    }
    // The digit count is tested first because back() must not be called on an empty text. "5." and
    // "-.5" are refused, "-0.5" passes.
    if (digits == 0 || text.back() == '.' || text[i] == '.') return std::nullopt;
    Decimal d;
    d.mText = text;
    return d;
}

double Decimal::ToDouble() const {
    double value = 0.0;
    std::from_chars(mText.data(), mText.data() + mText.size(), value);
    return value;
}

eValueType TrackingValue::Type() const {
    // The case numbers are positions in Storage, so reordering the variant would change the kinds
    // reported here.
    switch (mValue.index()) {
    case 1: return eValueType::FLOAT;
    case 2: return eValueType::DOUBLE;
    case 3: return eValueType::DECIMAL;
    case 4: return eValueType::INT;
    case 5: return eValueType::LONG;
    default: return eValueType::STRING;
    }
}

namespace {
template <class T> std::string ShortestText(T value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

template <class T> std::optional<T> ReadWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end check refuses "12px". A
    // number out of range, such as 3000000000 for a 32-bit int, fails through ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
} // namespace

std::string TrackingValue::Text() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, Decimal>) return v.Text();
            else return ShortestText(v);
        },
        mValue);
}

TrackingValue TrackingValue::Parse(eValueType type, const std::string& text) {
    switch (type) {
    case eValueType::FLOAT:
        if (auto v = ReadWhole<float>(text)) return *v;
        break;
    case eValueType::DOUBLE:
        if (auto v = ReadWhole<double>(text)) return *v;
        break;
    case eValueType::DECIMAL:
        if (auto v = Decimal::Parse(text)) return *v;
        break;
    case eValueType::INT:
        if (auto v = ReadWhole<int32_t>(text)) return *v;
        break;
    case eValueType::LONG:
        if (auto v = ReadWhole<int64_t>(text)) return *v;
        break;
    case eValueType::STRING: break;
    }
    // Reached when the text did not read as its kind, so the content is kept even though the kind
    // is lost.
    return text;
}

ParameterMap::ParameterMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
}

void ParameterMap::Set(const std::string& name, TrackingValue value) { (*this)[name] = std::move(value); }

TrackingValue& ParameterMap::operator[](const std::string& name) {
    for (Entry& e : mEntries)
        if (e.first == name) return e.second;
    // A new name starts with an empty text. The returned reference holds only until the next
    // change to the entries, since the vector may move them.
    mEntries.emplace_back(name, TrackingValue());
    return mEntries.back().second;
}

const TrackingValue* ParameterMap::Find(const std::string& name) const& {
    for (const Entry& e : mEntries)
        if (e.first == name) return &e.second;
    return nullptr;
}

bool ParameterMap::Remove(const std::string& name) {
    auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.first == name; });
    if (it == mEntries.end()) return false;
    mEntries.erase(it);
    return true;
}

void ParameterMap::Merge(const ParameterMap& other) {
    for (const Entry& e : other) Set(e.first, e.second);
}
