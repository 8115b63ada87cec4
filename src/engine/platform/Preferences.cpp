/*
 * Keeps typed values in one in-memory JSON object. A getter hands back a value only when the key
 * exists and its JSON type matches, and otherwise the caller's fallback, so reading never inserts
 * a key. The setters and the deletes that remove something raise mDirty, and nothing here lowers
 * it.
 */
#include "engine/platform/Preferences.h"

#include <limits>

namespace engine {

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end() || !it->is_number_integer()) return fallback;
    int64_t v = it->get<int64_t>();
    // The value is read as 64 bits first, so 3000000000, which is above 2147483647, gives the
    // fallback and not a truncated int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = mValues.find(key);
    // An integer doesn't count as a float: a stored 3 gives the fallback, a stored 3.0 is read.
    if (it == mValues.end() || !it->is_number_float()) return fallback;
    return static_cast<float>(it->get<double>());
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

void Preferences::SetInt(const std::string& key, int value) {
    mValues[key] = static_cast<int64_t>(value);
    mDirty = true;
}

void Preferences::SetFloat(const std::string& key, float value) {
    // Stored as a JSON float (with a fraction), so it reads back as a float and not as an int.
    mValues[key] = static_cast<double>(value);
    mDirty = true;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    mValues[key] = value;
    mDirty = true;
}

bool Preferences::HasKey(const std::string& key) const { return mValues.contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    if (mValues.erase(key) > 0) mDirty = true;
}

void Preferences::DeleteAll() {
    if (!mValues.empty()) mDirty = true;
    mValues = Json::object();
}

std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> out;
    for (const auto& [k, _] : mValues.items()) out.push_back(k);
    return out;
}

} // namespace engine
