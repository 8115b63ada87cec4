/*
 * Exercises the path from stored configuration to the decisions it drives: where user data lives,
 * how settings load and are overridden, whether the network counts as reachable, and which HTTP
 * origins may be contacted. A Settings object is built from a file, a Json value or "key=value"
 * assignments, then handed to SettingsReachability or HttpPolicy::FromSettings. Tests that touch
 * the disk work in a temporary folder of their own. Failing calls are checked twice, for the
 * result and for the text left in the error string.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

// One lookup with its whole environment: a name absent from env counts as an unset variable, and
// an empty overrideDir means no override was given.
struct FolderCase {
    const char* what;
    const char* overrideDir;
    std::map<std::string, std::string> env;
    const char* expected;
};

TEST(DataFolderTest, DesktopPathFollowsOverrideThenXdgThenHome) {
    const FolderCase cases[] = {
        {"override wins", "/tmp/mine/", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/tmp/mine"},
        {"xdg data home", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/kfight"},
        {"relative xdg is ignored", "", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}}, "/home/p/.local/share/kfight"},
        {"home", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/kfight"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers like getenv: nullptr for an unset name. The returned pointer refers to text
        // inside the case table, so it stays valid for the whole call.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // The override is used as it stands, less its trailing slash, while the XDG and home
        // folders get the app name appended: "/xdg" becomes "/xdg/kfight".
        EXPECT_EQ(DataFolder::DesktopPath(c.overrideDir, "kfight", env), c.expected);
    }
    // The trailing slash is dropped from Path and put back by SavePath, so a file name can be
    // appended to SavePath directly.
    DataFolder folder("/data/kfight/");
    EXPECT_EQ(folder.Path(), "/data/kfight");
    EXPECT_EQ(folder.SavePath(), "/data/kfight/");
    EXPECT_EQ(folder.File("prefs.json"), "/data/kfight/prefs.json");
}

TEST(DataFolderTest, EnsureCreatesTheFolder) {
    kftest::TempFolder scratch;
    DataFolder folder(scratch / "a/b/kfight");
    EXPECT_TRUE(folder.Ensure());
    EXPECT_TRUE(scratch.Exists("a/b/kfight"));
    // A plain file where a parent folder is needed makes creation fail for any user, which a
    // permission bit would not do for root.
    scratch.Write("file", "x");
    std::string error;
    EXPECT_FALSE(DataFolder(scratch / "file/sub").Ensure(&error));
    EXPECT_FALSE(error.empty());
}

TEST(SettingsTest, LoadsDottedKeysAndOverrides) {
    kftest::TempFolder folder;
    // The text holds a // comment, which strict JSON forbids, and a number among the mirrors, so
    // both must be tolerated by the load.
    folder.Write("settings.json", R"({
        // local machine only
        "offline": false,
        "endpoints": {"collector": "http://10.1.2.3:8080/track", "mirrors": ["https://a.example", 4]},
        "keys": {"ads": "k-123"}})");
    std::string error;
    Settings s = Settings::Load(folder / "settings.json", &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(s.GetString("keys.ads"), "k-123");
    EXPECT_EQ(s.Endpoint("collector"), "http://10.1.2.3:8080/track");
    // Nested lists are flattened into one, and the 4 is left out because it is not a string.
    EXPECT_EQ(s.Endpoints(), (std::vector<std::string>{"http://10.1.2.3:8080/track", "https://a.example"}));
    EXPECT_EQ(s.GetInt("keys.ads", 9), 9); // wrong type: the fallback
    EXPECT_FALSE(s.Offline());

    // The value is read as JSON where it parses, so true becomes a boolean and 12 an integer. Text
    // that does not parse, such as an address or "not json", is kept as a string.
    EXPECT_TRUE(s.ApplyOverride("offline=true"));
    EXPECT_TRUE(s.ApplyOverride("keys.level=12"));
    EXPECT_TRUE(s.ApplyOverride("endpoints.geo=http://127.0.0.1:1/json"));
    EXPECT_TRUE(s.ApplyOverride("ids.app=not json"));
    EXPECT_FALSE(s.ApplyOverride("no-equals-sign"));
    EXPECT_TRUE(s.Offline());
    EXPECT_EQ(s.GetInt("keys.level"), 12);
    EXPECT_EQ(s.GetString("ids.app"), "not json");
    EXPECT_EQ(s.Endpoint("geo"), "http://127.0.0.1:1/json");
    EXPECT_EQ(s.GetString("keys.ads"), "k-123"); // siblings survive an override
}

TEST(SettingsTest, MissingAndDamagedFiles) {
    kftest::TempFolder folder;
    // Starts non-empty to show that Load clears it: a file that is not there is no error and gives
    // empty settings.
    std::string error = "x";
    Settings none = Settings::Load(folder / "settings.json", &error);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(none.Values().empty());
    // Cut off in the middle of a value. The error names the file, and nothing read before the
    // break is kept.
    folder.Write("settings.json", "{\"offline\": tru");
    Settings bad = Settings::Load(folder / "settings.json", &error);
    EXPECT_NE(error.find("settings.json"), std::string::npos);
    EXPECT_TRUE(bad.Values().empty());
}

TEST(SettingsTest, KeysOutsideTheKnownSectionsAreFlaggedAndEmptyKeysRefused) {
    // ok says whether the assignment is accepted, known whether its key lies in a section the game
    // reads. The two differ for "colliders=true", which is stored but flagged. Refused rows stop
    // before known is looked at.
    struct Case {
        const char* assignment;
        bool ok;
        bool known;
    };
    // The refused rows put an empty key part in each place: the whole key, the middle, the end and
    // the start.
    const Case cases[] = {
        {"offline=true", true, true},          {"debug.colliders=1", true, true},
        {"endpoints.collector=http://x", true, true}, {"colliders=true", true, false},
        {"=x", false, false},                  {"a..b=x", false, false},
        {"a.=x", false, false},                {".a=x", false, false},
        {"novalue", false, false},
    };
    for (const Case& c : cases) {
        Settings settings;
        std::string why;
        EXPECT_EQ(settings.ApplyOverride(c.assignment, &why), c.ok) << c.assignment;
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.assignment;
            continue;
        }
        const std::string key = std::string(c.assignment).substr(0, std::string(c.assignment).find('='));
        EXPECT_EQ(Settings::IsKnownKey(key), c.known) << c.assignment;
    }
    Settings file(Json{{"offline", true}, {"colliders", true}, {"keys", Json::object()}});
    EXPECT_EQ(file.UnknownKeys(), std::vector<std::string>{"colliders"});
}

TEST(SettingsTest, AnUnknownSettingIsAWarningNotAStop) {
    kftest::TempFolder folder;
    folder.Write("data/settings.json", R"({"ofline": true})");
    Engine engine;
    // Must exist before InstallDesktop, since the warnings are logged during that call.
    LogCapture log;
    PlatformOptions options{folder / "data", {"debug.colliders=true", "colliders=true"}, false};
    ASSERT_TRUE(PlatformServices::InstallDesktop(engine, options));
    EXPECT_TRUE(log.Contains("'ofline' is not a setting the game reads"));
    EXPECT_TRUE(log.Contains("--set colliders: not a setting the game reads"));
    EXPECT_FALSE(log.Contains("debug.colliders"));
    // One warning comes from the file and one from the override. The known debug.colliders adds
    // none, and the install still succeeds.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(ReachabilityTest, OnlineUnlessTheSettingsSayOffline) {
    auto settings = std::make_shared<Settings>();
    // The settings object is shared, not copied: the Set below changes what this same instance
    // answers.
    SettingsReachability r(settings);
    EXPECT_TRUE(r.IsReachable());
    EXPECT_TRUE(r.IsOnLocalAreaNetwork());
    settings->Set("offline", true);
    EXPECT_FALSE(r.IsReachable());
    EXPECT_EQ(r.GetReachability(), eNetworkReachability::NotReachable);
    ScriptedReachability scripted;
    EXPECT_TRUE(scripted.IsOnLocalAreaNetwork());
    scripted.SetReachability(eNetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(scripted.IsReachable());
    // Carrier data counts as reachable but not as a local network, so the two questions need
    // separate answers.
    EXPECT_FALSE(scripted.IsOnLocalAreaNetwork());
    scripted.SetReachable(false);
    EXPECT_FALSE(scripted.IsReachable());
}

TEST(HttpPolicyTest, OnlyOriginsNamedBySettingsAreAllowed) {
    Settings s(Json::parse(R"({"endpoints": {"sheet": "https://Docs.Example.com/spreadsheets", "local": "http://127.0.0.1:8080/x"}})"));
    HttpPolicy p = HttpPolicy::FromSettings(s);
    // Only scheme, host and port are compared, so "/other" passes though the settings name
    // "/spreadsheets". The host must match in full: the allowed name as a prefix, or in front of
    // an '@', does not count.
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://docs.example.com/spreadsheets/d/1/export?format=csv", true},
        {"https://docs.example.com:443/other", true},
        {"http://docs.example.com/spreadsheets", false},      // another scheme is another origin
        {"https://docs.example.com.evil.net/", false},
        {"https://user@docs.example.com@evil.net/", false},
        {"http://127.0.0.1:8080/track", true},
        {"http://127.0.0.1:8081/track", false},
        {"http://localhost:8080/track", false},
        {"ftp://127.0.0.1:8080/", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        EXPECT_EQ(p.Allows(c.url, &why), c.allowed) << why;
        if (!c.allowed) {
            EXPECT_FALSE(why.empty());
        }
    }
    // Scheme and host are put in lower case and the default port is filled in, which is why ":443"
    // and no port match for https.
    EXPECT_EQ(HttpPolicy::OriginOf("HTTP://Example.COM/a"), "http://example.com:80");
    // Offline overrides the list: this address was allowed a moment ago.
    p.SetOffline(true);
    std::string why;
    EXPECT_FALSE(p.Allows("http://127.0.0.1:8080/track", &why));
    EXPECT_NE(why.find("offline"), std::string::npos);
    // A policy built without settings has no origins listed and so refuses everything asked of it
    // here.
    EXPECT_FALSE(HttpPolicy().Allows("http://127.0.0.1:8080/"));
}

} // namespace
