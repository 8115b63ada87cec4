#pragma once
// The key-value preferences store (the game keeps small flags and the device id here). Values are typed: a
// key holds an int, a float or a string, and reading it as another type gives the fallback. Main thread only.
// Changes are kept in memory until Save(); FilePreferences (desktop) writes a JSON file in the data folder,
// MemoryPreferences is the test double.
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

class Preferences {
public:
    virtual ~Preferences() = default;

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<std::string> Keys() const;

    // Writes the values out; false when that failed (the values stay in memory and in the old file).
    virtual bool Save() = 0;
    bool HasUnsavedChanges() const { return mDirty; }

protected:
    // The stored object: {"key": 3, "other": 0.5, "name": "text"} (floats always carry a fraction).
    Json mValues = Json::object();
    bool mDirty = false;
};

} // namespace engine
