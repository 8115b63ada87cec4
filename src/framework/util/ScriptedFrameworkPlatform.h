/*
 * Answers platform calls from public fields that a test sets beforehand and may change between
 * calls. Two switches make storing a preference or looking up addresses fail, and a counter
 * records how often reachability was asked.
 */
#pragma once
// A scripted FrameworkPlatform for tests: preferences in memory, a chosen device id, data folder,
// reachability and address list.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/util/FrameworkPlatform.h"

namespace KFramework {

class ScriptedFrameworkPlatform : public FrameworkPlatform {
public:
    std::map<std::string, std::string> preferences;
    // When false, SetPreference leaves the map untouched, and a GetUDID that has to store an id
    // returns an empty one.
    bool preferencesWritable = true;
    // Used by GetUDID when the preferences hold no id; set it empty to make GetUDID generate one.
    std::string deviceId = "0f4c2a9e-5b7d-4e21-9c3a-7d1e8b6f2a40";
    // While empty, Utility::GetSavePath returns an empty path and caches nothing.
    std::string dataPath;
    bool reachable = true;
    // Shows whether DelayHasInternet really asked or reused its last answer.
    int reachabilityQueries = 0;
    std::vector<std::string> addresses;
    bool addressLookupThrows = false;

    std::string GetPreference(const std::string& key, const std::string& defaultValue) override {
        auto it = preferences.find(key);
        return it == preferences.end() ? defaultValue : it->second;
    }
    bool SetPreference(const std::string& key, const std::string& value) override {
        if (!preferencesWritable) return false;
        preferences[key] = value;
        return true;
    }
    std::string DeviceUniqueIdentifier() override { return deviceId; }
    std::string PersistentDataPath() override { return dataPath; }
    bool IsNetworkReachable() override {
        ++reachabilityQueries;
        return reachable;
    }
    std::vector<std::string> LocalIPv4Addresses() override {
        if (addressLookupThrows) throw std::runtime_error("host name lookup failed");
        return addresses;
    }
};

} // namespace KFramework
