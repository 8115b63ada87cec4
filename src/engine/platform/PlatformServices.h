#pragma once
// Installs the platform services on an engine (Engine::SetService) and finds them again.
//
//   Service (GetService<...>)   desktop                               test double
//   DataFolder                  --data-dir / $XDG_DATA_HOME / ~/.local  a given (temporary) folder
//   Settings                    settings.json + --set overrides         JSON given by the test
//   Preferences                 FilePreferences ("prefs.json")          MemoryPreferences
//   DeviceId                    UUID v4 in the preference "didu"         the same over MemoryPreferences
//   Reachability                SettingsReachability                    ScriptedReachability
//   NetworkInfo                 DesktopNetworkInfo (getifaddrs)         ScriptedNetworkInfo
//   UrlOpener                   DesktopUrlOpener (xdg-open)             RecordingUrlOpener
//   HttpClient                  CurlHttpClient (policy from settings)   ScriptedHttpClient
//   LocalNotifications          FileNotifications ("notifications.jsonl") RecordingNotifications
//   Haptics                     GamepadHaptics (rumbles open gamepads)  RecordingHaptics
//   CloudServices               LocalCloudServices ("analytics.jsonl")  ScriptedCloudServices
//   Attribution                 LocalAttribution ("analytics.jsonl")    RecordingAttribution
//   Locale                      DesktopLocale (LC_ALL, LC_MESSAGES, LANG) ScriptedLocale
//   AdMediation                 StandInAdService (labelled overlay)     ScriptedAdService
//
// The Get functions answer the running engine's service; when none was installed they install the test
// double (and a fresh temporary data folder), with a warning, so nothing ever touches the machine's real
// data folder or network by accident.
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

class Engine;
class DataFolder;
class Settings;
class Preferences;
class DeviceId;
class Reachability;
class NetworkInfo;
class UrlOpener;
class HttpClient;
class LocalNotifications;
class Haptics;
class CloudServices;
class Attribution;
class Locale;
class AdMediation;

struct PlatformOptions {
    std::string dataDir;                       // empty: the desktop default
    std::vector<std::string> settingOverrides; // "key=value", applied over settings.json
    bool logToFile = true;                     // "kfight.log" in the data folder
};

class PlatformServices {
public:
    static constexpr const char* kSettingsFile = "settings.json";
    static constexpr const char* kPreferencesFile = "prefs.json";
    static constexpr const char* kNotificationsFile = "notifications.jsonl";
    static constexpr const char* kLogFile = "kfight.log";
    static constexpr const char* kRemoteConfigFile = "remote_config.json";
    static constexpr const char* kRemoteConfigDefaults = "Settings/RemoteConfig";

    enum class InstallFailure { None, FolderInUse, FolderNotWritable, BadOverride };

    // Locks the data folder for this run (DataFolderLock, held by the engine as a service) and installs the
    // desktop services. False, *error (one line: what folder or setting, why) and *failure when the folder
    // cannot be made or written, another game holds it, or an override is malformed; a damaged settings file
    // is logged and replaced by empty settings, and a setting no section knows is a warning.
    static bool InstallDesktop(Engine& engine, const PlatformOptions& options, std::string* error = nullptr,
                               InstallFailure* failure = nullptr);
    static void InstallTestDoubles(Engine& engine, const std::string& dataDir, Json settings = Json::object());

    static DataFolder& GetDataFolder();
    static Settings& GetSettings();
    static Preferences& GetPreferences();
    static DeviceId& GetDeviceId();
    static Reachability& GetReachability();
    static NetworkInfo& GetNetworkInfo();
    static UrlOpener& GetUrlOpener();
    static HttpClient& GetHttp();
    static LocalNotifications& GetNotifications();
    static Haptics& GetHaptics();
    static CloudServices& GetCloud();
    static Attribution& GetAttribution();
    static Locale& GetLocale();
    static AdMediation& GetAds();
};

} // namespace engine
