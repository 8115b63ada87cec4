/*
 * Static helpers for time conversion and formatting, the device id, the save folder, connectivity,
 * sheet download and delayed calls. The device id, save path and last connectivity answer are
 * cached in one process-wide state, which ResetForTests clears. Platform questions go through
 * FrameworkPlatform::Current, and each caller has its own fallback for when no engine is running.
 * Failures are mostly reported as empty results, so callers have to test for them.
 */
#include "framework/util/Utility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "framework/ProcessState.h"
#include "framework/util/FrameworkPlatform.h"

KF_REGISTER_RESET(KFramework::Utility::ResetForTests)

namespace KFramework {

namespace {
struct UtilityState {
    // An empty id or path means not found yet; failures are not stored, so the next call tries
    // again.
    std::string sDeviceUDID;
    std::string sSavePath;
    bool sLastInternetState = true;
    // Far enough in the past that the first DelayHasInternet asks at once, even at time 0.
    double sLastInternetCheckTime = -999.0;
};
UtilityState& UtilitySlot() {
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are initialised.
    static UtilityState state;
    return state;
}
constexpr const char* DeviceIdPreference = "didu";
} // namespace

void Utility::ResetForTests() { UtilitySlot() = UtilityState{}; }

DateTime Utility::GetCurrentTime() { return DateTime::UtcNow(); }

DateTime Utility::GetCurrentDate() { return GetCurrentTime().Date(); }

double Utility::GetCurrentTimeSecond() {
    // Converted to double before dividing, which keeps the fraction of a second. Unlike
    // ToEpochTime, this does not subtract the Unix epoch.
    return static_cast<double>(GetCurrentTime().Ticks()) / TimeSpan::TicksPerSecond;
}

double Utility::GetCurrentTimeMillisecond() {
    return static_cast<double>(GetCurrentTime().Ticks()) / TimeSpan::TicksPerMillisecond;
}

DateTime Utility::FromEpochTime(int64_t seconds) {
    return DateTime(DateTime::UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

int64_t Utility::ToEpochTime(const DateTime& date) {
    // Converted to UTC first, so a local time gives the same instant. The division drops the
    // fraction towards zero: half a second before the epoch also gives 0.
    return (date.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

std::string Utility::TimeFormat(float time) {
    // Rounded up, so a countdown reads 00:00:01 until it really reaches zero: 59.2 becomes 60 and
    // shows 00:01:00.
    const double up = std::ceil(static_cast<double>(time));
    // Converting an infinity or NaN to an integer is undefined, so those show as zero.
    const int64_t s = std::isfinite(up) ? static_cast<int64_t>(up) : 0;
    auto two = [](int64_t v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%02lld", v < 0 ? "-" : "", static_cast<long long>(v < 0 ? -v : v));
        return std::string(buf);
    };
    // Hours are not wrapped into days: 3725 gives 01:02:05 and 360000 gives 100:00:00.
    return two(s / 3600) + ":" + two((s % 3600) / 60) + ":" + two(s % 60);
}

std::string Utility::MakeDeviceId() {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // The dash goes in before these digits, which makes groups of 8, 4, 4, 4 and 12.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        int v = nibble(device);
        if (i == 12) v = 4;                 // version 4
        // Keeps two random bits under a fixed top bit, so the digit is 8, 9, a or b: 7 becomes 8 |
        // 3 = 11, which is b.
        if (i == 16) v = 8 | (v & 3);       // RFC 4122 variant
        id += hex[v];
    }
    return id;
}

// Takes the stored preference first, then the platform's identifier, then a new random id. The
// result is empty when there is no platform or the id cannot be stored.
std::string Utility::GetUDID() {
    UtilityState& s = UtilitySlot();
    if (!s.sDeviceUDID.empty()) return s.sDeviceUDID;
    FrameworkPlatform* platform = FrameworkPlatform::Current();
    if (!platform) {
        engine::Log::Error("device id: no platform preferences");
        return {};
    }
    // The platform is asked first: one that keeps copies of the id brings them in step and leaves its choice
    // in the preference. An id that was not stored before is used only once it is kept.
    const std::string stored = platform->GetPreference(DeviceIdPreference, "");
    const std::string platformId = platform->DeviceUniqueIdentifier();
    // Read a second time because the call above may have changed the preference; reading it only
    // before that call would miss the platform's choice.
    std::string id = platform->GetPreference(DeviceIdPreference, "");
    // An unchanged stored id needs no write. If the platform replaced A with B, B is written again
    // here, so its storing is confirmed before use.
    if (id.empty() || id != stored) {
        if (id.empty()) id = platformId;
        // Save files are scrambled with this id, so an empty one is never used.
        if (id.empty()) id = MakeDeviceId();
        if (!platform->SetPreference(DeviceIdPreference, id)) {
            engine::Log::Error("device id: it cannot be kept in the preferences");
            return {};
        }
    }
    s.sDeviceUDID = id;
    return id;
}

std::string Utility::GetSavePath() {
    UtilityState& s = UtilitySlot();
    if (!s.sSavePath.empty()) return s.sSavePath;
    FrameworkPlatform* platform = FrameworkPlatform::Current();
    const std::string folder = platform ? platform->PersistentDataPath() : std::string();
    if (folder.empty()) return {};
    // Ends in a slash either way, so callers can append a file name directly: "/data" becomes
    // "/data/".
    s.sSavePath = folder.back() == '/' ? folder : folder + "/";
    return s.sSavePath;
}

bool Utility::HasInternet() {
    FrameworkPlatform* platform = FrameworkPlatform::Current();
    // Without a platform to ask, the answer is that there is a connection.
    return platform ? platform->IsNetworkReachable() : true;
}

bool Utility::DelayHasInternet() {
    UtilityState& s = UtilitySlot();
    // Unscaled time keeps running while the game is paused. After a query at 10.0, a call at 12.9
    // reuses the answer and one at 13.0 asks again.
    const double now = engine::Time::UnscaledTime();
    // A clock that went back by 3 s or more also asks again.
    if (std::fabs(now - s.sLastInternetCheckTime) >= 3.0) {
        s.sLastInternetState = HasInternet();
        s.sLastInternetCheckTime = now;
    }
    return s.sLastInternetState;
}

std::vector<std::string> Utility::GetLocalIPAddress() {
    FrameworkPlatform* platform = FrameworkPlatform::Current();
    if (!platform) return {};
    // The lookup may throw; a failure is logged and ends as an empty list, the same as having no
    // addresses.
    try {
        return platform->LocalIPv4Addresses();
    } catch (const std::exception& e) {
        engine::Log::Warning("local addresses: ", e.what());
    } catch (...) {
        engine::Log::Warning("local addresses: unknown failure");
    }
    return {};
}

std::optional<std::string> Utility::GetUrlFilename(const std::optional<std::string>& url) {
    if (!url) return std::nullopt;
    // The query is cut off before the search because it may contain slashes itself:
    // "a/b.png?v=1/2" gives "b.png". Without a "?" the whole text is kept.
    std::string cut = url->substr(0, url->find('?'));
    const size_t slash = cut.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    // A text ending in a slash gives an empty name, while one without a slash gives no value.
    return cut.substr(slash + 1);
}

std::string Utility::GetSheetCSVData(const std::string& fileId, const std::string& sheetId) {
    // Ids go into the address as they are, so only the characters a sheet id or a tab id has are let through.
    auto fileIdOk = !fileId.empty() && std::all_of(fileId.begin(), fileId.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
    auto sheetIdOk = !sheetId.empty() && std::all_of(sheetId.begin(), sheetId.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The settings lookup and the request are both inside the try, so their exceptions end in a
    // warning and an empty result.
    try {
        if (!engine::Engine::Current()) return {};
        std::string host = engine::PlatformServices::GetSettings().Endpoint("spreadsheet");
        if (host.empty() || !fileIdOk || !sheetIdOk) {
            engine::Log::Warning("Utility::GetSheetCSVData: ", host.empty() ? "no spreadsheet address is set" : "not a valid sheet or tab id");
            return {};
        }
        if (host.back() != '/') host += '/';
        engine::HttpRequest request;
        request.url = host + "spreadsheets/d/" + fileId + "/export?format=csv&gid=" + sheetId;
        request.headers.emplace_back("Accept", "text/csv");
        request.timeoutSeconds = engine::HttpClient::kDefaultTimeoutSeconds;
        // Blocks the calling thread until the response arrives or the request fails.
        engine::HttpResponse response = engine::PlatformServices::GetHttp().SendBlocking(request);
        // Only status 200 counts, so the body of an error page is never returned as CSV.
        if (response.error.empty() && response.status == 200) return response.body;
        engine::Log::Warning("Utility::GetSheetCSVData: ", request.url, " gave status ", response.status, " ", response.error);
    } catch (const std::exception& e) {
        engine::Log::Warning("Utility::GetSheetCSVData: ", e.what());
    } catch (...) {
        engine::Log::Warning("Utility::GetSheetCSVData: unknown error");
    }
    return {};
}

// Both parameters are taken by value because the coroutine outlives the call: references to the
// caller's temporaries would dangle after the wait. With an empty callback it only waits.
engine::Routine Utility::CRDelayFunction(float time, std::function<void()> callback) {
    co_await engine::WaitSeconds(time);
    if (callback) callback();
}

} // namespace KFramework
