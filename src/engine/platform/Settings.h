#pragma once
// The machine's own settings: service addresses, keys and ids, the offline flag. They live in
// "settings.json" in the data folder (never in the repository) and can be overridden on the command line
// ("--set endpoints.collector=http://10.0.0.5:8080"). Keys are dotted paths into the JSON object.
//
//   {
//     "offline": false,                                   // true: no request is made, reachability says offline
//     "endpoints": {"spreadsheet": "https://...", ...},   // the only addresses HTTP may reach (HttpPolicy.h)
//     "http": {"proxy": ""},                              // a proxy for HTTP, when one must be used
//     "keys": {...}, "ids": {...}                         // service keys and ids, read by the services
//   }
//     "debug": {"colliders": false}                       // developer switches
// Values are never written to the log: they may be secrets. A key outside these sections is read by nothing
// and gives a warning (a typo would otherwise pass in silence); a new section is added to the list in
// Settings.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

class Settings {
public:
    Settings() = default;
    explicit Settings(Json values);

    // Reads the file; a missing file gives empty settings, a damaged one empty settings and *error.
    static Settings Load(const std::string& file, std::string* error = nullptr);

    // "a.b=value": the value is read as JSON when it is JSON (true, 12, "text", {...}), else taken as text.
    // A key that is empty or has an empty part ("=x", "a..b=x") is an error.
    bool ApplyOverride(const std::string& assignment, std::string* error = nullptr);
    void Set(const std::string& key, Json value);

    // Whether the key lies in a section the game reads.
    static bool IsKnownKey(const std::string& key);
    // The top-level keys of these settings that no section knows.
    std::vector<std::string> UnknownKeys() const;

    const Json* Find(const std::string& key) const;
    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool GetBool(const std::string& key, bool fallback = false) const;
    int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
    double GetFloat(const std::string& key, double fallback = 0.0) const;

    bool Offline() const { return GetBool("offline", false); }
    // "endpoints.<name>", or "" when unset.
    std::string Endpoint(const std::string& name) const { return GetString("endpoints." + name); }
    // Every address under "endpoints" (strings, or lists of strings).
    std::vector<std::string> Endpoints() const;

    const Json& Values() const { return mValues; }

private:
    Json mValues = Json::object();
};

} // namespace engine
