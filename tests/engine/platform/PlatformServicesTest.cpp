/*
 * Checks how the platform services are put into an engine and found again through the
 * PlatformServices getters. The desktop set is installed into a temporary data folder, used, and
 * installed a second time to see what persisted. Further tests cover installs that must fail with
 * a readable message, the set of test doubles, and the doubles that fill in for services nobody
 * installed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/MemoryPreferences.h"
#include "engine/platform/NetworkInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

TEST(PlatformServicesTest, DesktopServicesLiveInTheDataFolder) {
    kftest::TempFolder folder;
    // The file says offline is false, so the override below has something to beat.
    folder.Write("data/settings.json", R"({"offline": false, "keys": {"ads": "from-file"}})");
    {
        // The block ends this engine before a second one opens the same folder, like a restart of
        // the program.
        Engine engine;
        PlatformOptions options;
        options.dataDir = folder / "data";
        // Dots reach into nested objects: keys.extra joins keys.ads from the file instead of
        // replacing the whole "keys" object.
        options.settingOverrides = {"offline=true", "keys.extra=1"};
        options.logToFile = false;
        std::string error;
        ASSERT_TRUE(PlatformServices::InstallDesktop(engine, options, &error)) << error;

        EXPECT_EQ(PlatformServices::GetDataFolder().Path(), folder / "data");
        EXPECT_EQ(PlatformServices::GetSettings().GetString("keys.ads"), "from-file");
        EXPECT_EQ(PlatformServices::GetSettings().GetInt("keys.extra"), 1);
        // Follows from the offline override, whatever network the machine has.
        EXPECT_FALSE(PlatformServices::GetReachability().IsReachable());
        auto* prefs = dynamic_cast<FilePreferences*>(&PlatformServices::GetPreferences());
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->Path(), folder / "data/prefs.json");
        // The first call makes the id and stores it in the preferences.
        const std::string id = PlatformServices::GetDeviceId().Get();
        EXPECT_TRUE(DeviceId::IsUuid(id));
        EXPECT_TRUE(folder.Exists("data/prefs.json")); // saved as soon as it was made
        EXPECT_NO_THROW(PlatformServices::GetNetworkInfo().LocalIPv4Addresses());
        EXPECT_FALSE(PlatformServices::GetUrlOpener().Open("file:///etc/passwd"));

        PlatformServices::GetNotifications().Initialize({{"Comback", "Default Game Channel", "Generic notifications"}});
        // Initialising the channels already writes a record, so the file exists before anything is
        // scheduled.
        EXPECT_TRUE(folder.Exists("data/notifications.jsonl"));
        auto* haptics = dynamic_cast<GamepadHaptics*>(&PlatformServices::GetHaptics());
        ASSERT_TRUE(haptics);
        EXPECT_NO_THROW(haptics->Vibrate()); // no gamepad subsystem here: nothing to rumble

        // Offline: the request is refused without leaving the machine.
        bool refused = false;
        PlatformServices::GetHttp().Get("http://127.0.0.1:9/", [&](const HttpResponse& r) { refused = !r.error.empty(); });
        // The refusal arrives through the callback, so the engine has to run frames until it has
        // come.
        EXPECT_TRUE(engine.RunUntil([&] { return refused; }, 5));
    }
    Engine again;
    ASSERT_TRUE(PlatformServices::InstallDesktop(again, {folder / "data", {}, false}));
    EXPECT_TRUE(PlatformServices::GetReachability().IsReachable()); // overrides are not saved
    // A UUID in text form has 32 hex digits and 4 hyphens. Reading it straight from the
    // preferences, without asking for the device id, shows that the first run saved it.
    EXPECT_EQ(PlatformServices::GetPreferences().GetString(DeviceId::kPreferenceKey).size(), 36u);
}

TEST(PlatformServicesTest, BadOverridesAndUnusableFoldersFail) {
    kftest::TempFolder folder;
    Engine engine;
    std::string error;
    // An override without "=" fails the whole install, and the message shows the expected form.
    EXPECT_FALSE(PlatformServices::InstallDesktop(engine, {folder / "d", {"novalue"}, false}, &error));
    EXPECT_NE(error.find("key=value"), std::string::npos);
    folder.Write("file", "x");
    // The parent is a regular file, so the system refuses to make a folder below it; the next case
    // names the file itself and gets a message of its own.
    EXPECT_FALSE(PlatformServices::InstallDesktop(engine, {folder / "file/sub", {}, false}, &error));
    EXPECT_NE(error.find("the data folder " + folder / "file/sub" + " cannot be made (Not a directory)"),
              std::string::npos)
        << error;
    EXPECT_FALSE(PlatformServices::InstallDesktop(engine, {folder / "file", {}, false}, &error));
    EXPECT_NE(error.find("the data folder " + folder / "file" + " is a file, not a folder"), std::string::npos)
        << error;
}

TEST(PlatformServicesTest, TestDoublesAndFallbacks) {
    kftest::TempFolder folder;
    {
        Engine engine;
        // The JSON stands in for the settings file, so Endpoint() reads from it directly.
        PlatformServices::InstallTestDoubles(engine, folder / "d", Json{{"endpoints", {{"geo", "http://127.0.0.1:1/"}}}});
        EXPECT_EQ(PlatformServices::GetSettings().Endpoint("geo"), "http://127.0.0.1:1/");
        EXPECT_TRUE(dynamic_cast<ScriptedHttpClient*>(&PlatformServices::GetHttp()));
        EXPECT_TRUE(dynamic_cast<RecordingUrlOpener*>(&PlatformServices::GetUrlOpener()));
        EXPECT_TRUE(dynamic_cast<ScriptedReachability*>(&PlatformServices::GetReachability()));
    }
    Engine bare;
    LogCapture log;
    auto prefs = std::make_shared<MemoryPreferences>();
    // Registered under the interface type, which is what the getter looks up; the concrete type
    // would not be found.
    bare.SetService<Preferences>(prefs);
    EXPECT_EQ(&PlatformServices::GetPreferences(), prefs.get()); // an installed service is used
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    DataFolder& data = PlatformServices::GetDataFolder(); // a missing one is filled in by a double
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(data.Path().find("kfight-data-"), std::string::npos);
    // Filling in a missing service leaves the installed one in place.
    EXPECT_EQ(&PlatformServices::GetPreferences(), prefs.get());
    EXPECT_TRUE(DeviceId::IsUuid(PlatformServices::GetDeviceId().Get()));
    // The new device id went through the installed store and was saved exactly once.
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_TRUE(dynamic_cast<RecordingNotifications*>(&PlatformServices::GetNotifications()));
    auto* haptics = dynamic_cast<RecordingHaptics*>(&PlatformServices::GetHaptics());
    ASSERT_TRUE(haptics);
    haptics->Vibrate();
    EXPECT_EQ(haptics->pulses, 1);
    // The fallback folder is not the TempFolder above, so the test removes it itself. The
    // error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove_all(data.Path(), ec);
}

} // namespace
