#pragma once
// The framework's shared helpers: time, device id, save folder, reachability, delayed calls and arrays.
// Main thread only. The few cached values are process state; ResetForTests forgets them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/time/DateTime.h"

namespace KFramework {

class Utility {
public:
    // ---- time ----
    // The device clock's current time, UTC.
    static DateTime GetCurrentTime();
    // Midnight UTC of today.
    static DateTime GetCurrentDate();
    // Seconds from 0001-01-01 00:00 UTC to now.
    static double GetCurrentTimeSecond();
    static double GetCurrentTimeMillisecond();
    static DateTime FromEpochTime(int64_t seconds);
    static int64_t ToEpochTime(const DateTime& date);
    // Seconds rounded up, as hours:minutes:seconds with two digits each; hours do not wrap ("100:00:00").
    static std::string TimeFormat(float time);

    // ---- device and storage ----
    // The device id kept under the preference "didu"; taken from the platform (or made) on first use.
    // Empty only when no id can be had or kept.
    static std::string GetUDID();
    // The persistent data folder followed by "/", computed once; empty when there is no folder.
    static std::string GetSavePath();
    static bool HasInternet();
    // HasInternet, asked at most once every 3 unscaled seconds; the last answer in between.
    static bool DelayHasInternet();
    // This machine's IPv4 addresses; empty when they cannot be read (never throws).
    static std::vector<std::string> GetLocalIPAddress();
    // No advertising id on this platform.
    static std::string GetAndroidAdvertiserId() { return {}; }
    // The text after the last "/" of the url cut at its first "?"; null for null or without "/".
    static std::optional<std::string> GetUrlFilename(const std::optional<std::string>& url);

    // ---- spreadsheet ----
    // The CSV text of one tab of a shared spreadsheet (file id, tab id), fetched from the address the setting
    // "endpoints.spreadsheet" names and waited for (content tools). Empty on any failure: no engine or host, an
    // id that does not belong in an address, no answer in time, a status other than 200. Never throws.
    static std::string GetSheetCSVData(const std::string& fileId, const std::string& sheetId);

    // ---- timing ----
    // Waits `time` seconds of game time (standing still at time scale 0), then calls the callback if any.
    static engine::Routine CRDelayFunction(float time, std::function<void()> callback);

    // ---- collections ----
    // A new array of `length`: input's elements while both have them, then defaultValue.
    template <class T> static std::vector<T> ResizeArray(const std::vector<T>& input, int length, const T& defaultValue) {
        std::vector<T> out;
        if (length <= 0) return out;
        out.reserve(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i)
            out.push_back(static_cast<size_t>(i) < input.size() ? input[static_cast<size_t>(i)] : defaultValue);
        return out;
    }

    static void ResetForTests();

private:
    static std::string MakeDeviceId();
};

} // namespace KFramework
