#include "engine/platform/PlatformServices.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/CloudServices.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/FileNotifications.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/LocalCloudServices.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Locale.h"
#include "engine/platform/MemoryPreferences.h"
#include "engine/platform/NetworkInfo.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ScriptedAdService.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StandInAdService.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDensity.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

bool PlatformServices::InstallDesktop(Engine& engine, const PlatformOptions& options, std::string* error,
                                      InstallFailure* failure) {
    // Fills whichever outputs the caller passed and returns false, so a failing step can leave
    // with a single return.
    auto fail = [&](InstallFailure why, const std::string& text) {
        if (error) *error = text;
        if (failure) *failure = why;
        return false;
    };
    // Reset at the start so that a variable reused from an earlier call does not keep its old
    // reason. *error is not touched on success.
    if (failure) *failure = InstallFailure::None;
    auto folder = std::make_shared<DataFolder>(DataFolder::DesktopPath(options.dataDir));
    std::string why;
    if (!folder->Ensure(&why)) return fail(InstallFailure::FolderNotWritable, why);
    DataFolderLock::Failure lockFailure = DataFolderLock::Failure::None;
    // The lock is taken on the folder's path, so Ensure has to come first. Cleaning up temporaries
    // has to wait until the lock is held, as they could otherwise belong to a running game.
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Acquire(folder->Path(), &why, &lockFailure);
    if (!lock)
        return fail(lockFailure == DataFolderLock::Failure::InUse ? InstallFailure::FolderInUse
                                                                  : InstallFailure::FolderNotWritable,
                    why);
    // Only this process writes here now: temporaries left by a crashed run are garbage.
    AtomicFile::RemoveStrayTemps(folder->Path());
    // Set only once the lock is held, so a second game that is turned away never points its log at
    // the file the first one is using. It also comes before the settings are read, so that their
    // errors and warnings can reach the file.
    if (options.logToFile) Log::SetFile(folder->File(kLogFile));

    std::string settingsError;
    auto settings = std::make_shared<Settings>(Settings::Load(folder->File(kSettingsFile), &settingsError));
    if (!settingsError.empty()) Log::Error("settings: ", settingsError, "; using none");
    for (const auto& key : settings->UnknownKeys())
        Log::Warning("settings: ", folder->File(kSettingsFile), ": '", key, "' is not a setting the game reads");
    // Overrides go in before any service is built, so code that reads the settings during
    // construction, such as HttpPolicy::FromSettings below, sees the overridden values.
    for (const auto& assignment : options.settingOverrides) {
        // Only the text before '=' is added to the message. An assignment without '=' is added
        // whole, because find gives npos and substr then takes everything.
        if (!settings->ApplyOverride(assignment, &why))
            return fail(InstallFailure::BadOverride,
                        why + " (got '" + assignment.substr(0, assignment.find('=')) + "')");
        const std::string key = assignment.substr(0, assignment.find('='));
        if (!Settings::IsKnownKey(key)) Log::Warning("settings: --set ", key, ": not a setting the game reads");
    }

    auto prefs = std::make_shared<FilePreferences>(folder->File(kPreferencesFile));
    // Registering the lock gives it an owner that outlives this function; the local pointer ends
    // at the return.
    engine.SetService<DataFolderLock>(lock);
    engine.SetService<DataFolder>(folder);
    engine.SetService<Settings>(settings);
    engine.SetService<Preferences>(prefs);
    // The device id works on the same preferences object that is registered above, not on a second
    // one over the same file.
    engine.SetService<DeviceId>(std::make_shared<DeviceId>(prefs, DeviceId::NewUuidV4, folder->File(DeviceId::kMirrorFile)));
    engine.SetService<Reachability>(std::make_shared<SettingsReachability>(settings));
    engine.SetService<NetworkInfo>(std::make_shared<DesktopNetworkInfo>());
    engine.SetService<UrlOpener>(std::make_shared<DesktopUrlOpener>());
    // Kept in a local because the cloud services use this client too, so their requests follow the
    // same policy as the rest of the game.
    auto http = std::make_shared<CurlHttpClient>(HttpPolicy::FromSettings(*settings));
    engine.SetService<HttpClient>(http);
    engine.SetService<LocalNotifications>(std::make_shared<FileNotifications>(folder->File(kNotificationsFile)));
    engine.SetService<Haptics>(std::make_shared<GamepadHaptics>());
    // One log object serves both the cloud services and the attribution, so their entries go
    // through the same writer to one file.
    auto analyticsLog = std::make_shared<AnalyticsLog>(folder->File(AnalyticsLog::kFileName));
    LocalCloudOptions cloud;
    cloud.settings = settings;
    cloud.preferences = prefs;
    cloud.http = http;
    cloud.log = analyticsLog;
    cloud.defaultsResource = kRemoteConfigDefaults;
    cloud.overrideFile = folder->File(kRemoteConfigFile);
    engine.SetService<CloudServices>(std::make_shared<LocalCloudServices>(std::move(cloud)));
    engine.SetService<Attribution>(std::make_shared<LocalAttribution>(settings, prefs, analyticsLog));
    // The headless flag comes from the engine's own Settings() call, not from the settings object
    // passed beside it.
    engine.SetService<AdMediation>(std::make_shared<StandInAdService>(settings, engine.Settings().headless));
    std::string dpiError;
    // Three outcomes: a value sets the density, an error without a value is logged, and neither
    // leaves the density as it was. None of them fails the installation.
    if (const auto dpi = ScreenDensity::FromSetting(settings->Find("screen.dpi"), &dpiError)) Screen::SetDpi(*dpi);
    else if (!dpiError.empty()) Log::Error(dpiError);
    engine.SetService<Locale>(std::make_shared<DesktopLocale>(settings));
    return true;
}

// Unlike InstallDesktop it registers no DataFolderLock, leaves the log file and the screen density
// alone, and reports no failure.
void PlatformServices::InstallTestDoubles(Engine& engine, const std::string& dataDir, Json settings) {
    auto folder = std::make_shared<DataFolder>(dataDir);
    folder->Ensure();
    auto prefs = std::make_shared<MemoryPreferences>();
    engine.SetService<DataFolder>(folder);
    engine.SetService<Settings>(std::make_shared<Settings>(std::move(settings)));
    engine.SetService<Preferences>(prefs);
    // This is the real DeviceId class, but over the in-memory preferences and without a mirror
    // file path.
    engine.SetService<DeviceId>(std::make_shared<DeviceId>(prefs));
    engine.SetService<Reachability>(std::make_shared<ScriptedReachability>());
    engine.SetService<NetworkInfo>(std::make_shared<ScriptedNetworkInfo>());
    engine.SetService<UrlOpener>(std::make_shared<RecordingUrlOpener>());
    engine.SetService<HttpClient>(std::make_shared<ScriptedHttpClient>());
    engine.SetService<LocalNotifications>(std::make_shared<RecordingNotifications>());
    engine.SetService<Haptics>(std::make_shared<RecordingHaptics>());
    engine.SetService<CloudServices>(std::make_shared<ScriptedCloudServices>());
    engine.SetService<Attribution>(std::make_shared<RecordingAttribution>());
    engine.SetService<Locale>(std::make_shared<ScriptedLocale>());
    engine.SetService<AdMediation>(std::make_shared<ScriptedAdService>());
}

namespace {
// A missing service is replaced by its double (installed ones are kept), with one warning.
void InstallFallbacks(Engine& engine) {
    // The folder is settled first because the warning below prints its path.
    if (!engine.GetService<DataFolder>()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kfight-data-XXXXXX").string();
        // mkdtemp overwrites the six X's in the buffer it is given and returns a pointer into it,
        // so the pattern must be a writable string that is still alive when the result is copied.
        const char* made = mkdtemp(pattern.data());
        // If no unique folder can be made, a fixed name in the temporary directory is used, which
        // other runs may share.
        std::string dir = made ? std::string(made) : (std::filesystem::temp_directory_path() / "kfight-data").string();
        engine.SetService<DataFolder>(std::make_shared<DataFolder>(dir));
        engine.GetService<DataFolder>()->Ensure();
    }
    Log::Warning("platform services were not all installed; test doubles fill in, data folder ",
                 engine.GetService<DataFolder>()->Path());
    if (!engine.GetService<Settings>()) engine.SetService<Settings>(std::make_shared<Settings>());
    if (!engine.GetService<Preferences>()) engine.SetService<Preferences>(std::make_shared<MemoryPreferences>());
    // Must follow the preferences step, which makes sure there is an object to point at. The
    // aliasing constructor with an empty owner stores the bare pointer without a reference count,
    // so destroying the device id never deletes the preferences.
    if (!engine.GetService<DeviceId>()) {
        // Not owning: the engine keeps the preferences as long as the device id.
        std::shared_ptr<Preferences> prefs(std::shared_ptr<Preferences>{}, engine.GetService<Preferences>());
        engine.SetService<DeviceId>(std::make_shared<DeviceId>(prefs));
    }
    // From here on the order is free: each step tests its own type, and the doubles are built
    // without arguments.
    if (!engine.GetService<Reachability>()) engine.SetService<Reachability>(std::make_shared<ScriptedReachability>());
    if (!engine.GetService<NetworkInfo>()) engine.SetService<NetworkInfo>(std::make_shared<ScriptedNetworkInfo>());
    if (!engine.GetService<UrlOpener>()) engine.SetService<UrlOpener>(std::make_shared<RecordingUrlOpener>());
    if (!engine.GetService<HttpClient>()) engine.SetService<HttpClient>(std::make_shared<ScriptedHttpClient>());
    if (!engine.GetService<LocalNotifications>())
        engine.SetService<LocalNotifications>(std::make_shared<RecordingNotifications>());
    if (!engine.GetService<Haptics>()) engine.SetService<Haptics>(std::make_shared<RecordingHaptics>());
    if (!engine.GetService<CloudServices>()) engine.SetService<CloudServices>(std::make_shared<ScriptedCloudServices>());
    if (!engine.GetService<Attribution>()) engine.SetService<Attribution>(std::make_shared<RecordingAttribution>());
    if (!engine.GetService<Locale>()) engine.SetService<Locale>(std::make_shared<ScriptedLocale>());
    if (!engine.GetService<AdMediation>()) engine.SetService<AdMediation>(std::make_shared<ScriptedAdService>());
}

// One missing type fills in all the missing ones, so later calls on that engine succeed at the
// first lookup. The last line relies on InstallFallbacks covering T: a new Get function needs a
// matching step there, or this dereferences null.
template <class T> T& Service() {
    Engine& engine = Engine::I();
    if (T* s = engine.GetService<T>()) return *s;
    InstallFallbacks(engine);
    return *engine.GetService<T>();
}
} // namespace

// The getters cache nothing; each call asks the engine that is running at that moment. They return
// plain references, so holding one does not extend the life of the service.
DataFolder& PlatformServices::GetDataFolder() { return Service<DataFolder>(); }
Settings& PlatformServices::GetSettings() { return Service<Settings>(); }
Preferences& PlatformServices::GetPreferences() { return Service<Preferences>(); }
DeviceId& PlatformServices::GetDeviceId() { return Service<DeviceId>(); }
Reachability& PlatformServices::GetReachability() { return Service<Reachability>(); }
NetworkInfo& PlatformServices::GetNetworkInfo() { return Service<NetworkInfo>(); }
UrlOpener& PlatformServices::GetUrlOpener() { return Service<UrlOpener>(); }
HttpClient& PlatformServices::GetHttp() { return Service<HttpClient>(); }
LocalNotifications& PlatformServices::GetNotifications() { return Service<LocalNotifications>(); }
Haptics& PlatformServices::GetHaptics() { return Service<Haptics>(); }
CloudServices& PlatformServices::GetCloud() { return Service<CloudServices>(); }
Attribution& PlatformServices::GetAttribution() { return Service<Attribution>(); }
Locale& PlatformServices::GetLocale() { return Service<Locale>(); }
AdMediation& PlatformServices::GetAds() { return Service<AdMediation>(); }

} // namespace engine
