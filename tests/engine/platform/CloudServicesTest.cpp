/*
 * Exercises the local cloud services, a scripted variant and local attribution against a temporary
 * folder, in-memory preferences and a log of JSON lines. Answers come through callbacks in a later
 * engine frame, so a test makes its call, runs frames and only then looks at the result. Fetched
 * values count only once they are activated, which is a second call with its own frame. Service
 * objects made by one fixture share its preferences and log, so a second object can play the next
 * run of the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/LocalCloudServices.h"
#include "engine/platform/MemoryPreferences.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "engine/platform/Settings.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Parses one JSON value per line. A missing file gives an empty list, while a broken or blank line
// makes Json::parse throw and so fails the test.
std::vector<Json> ReadLines(const std::string& path) {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

TEST(CloudValueTest, ReadsTextAsTheServiceDoes) {
    struct Case {
        const char* text;
        bool boolean;
        int64_t integer;
        double number;
    };
    // A number must fill the whole text: "12abc" gives 0, not 12, and the leading blank in " 3"
    // gives 0 too. "2.5" is 2.5 as a double but 0 as an integer, not 2. Of the numbers listed only
    // "1" is also true; "180" is not.
    const Case cases[] = {
        {"true", true, 0, 0.0}, {"TRUE", true, 0, 0.0}, {"1", true, 1, 1.0},     {"on", false, 0, 0.0},
        {"0", false, 0, 0.0},   {"180", false, 180, 180.0}, {"12abc", false, 0, 0.0}, {"-7", false, -7, -7.0},
        {"2.5", false, 0, 2.5}, {"", false, 0, 0.0},      {" 3", false, 0, 0.0},
    };
    for (const Case& c : cases) {
        CloudValue v{c.text, eCloudValueSource::RemoteValue};
        EXPECT_EQ(v.BooleanValue(), c.boolean) << c.text;
        EXPECT_EQ(v.LongValue(), c.integer) << c.text;
        EXPECT_EQ(v.DoubleValue(), c.number) << c.text;
    }
}

// Gives each test its own folder, which holds the assets, the override file and the log. What is
// kept between two Make calls lives in prefs and log, not in the service object.
class LocalCloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Microseconds since the Unix epoch, equal to 2024-06-01 12:00:00 UTC; the log test
        // compares against this time.
        Clock::SetFixed(1'717'243'200'000'000);
        Resources::SetRoot(folder.Path() + "/assets");
        std::filesystem::create_directories(folder.Path() + "/assets/Settings");
    }
    void TearDown() override {
        // The clock, the resource root and the resource cache outlive the fixture, so they are put
        // back here; otherwise later tests would see a stopped clock and files from a deleted
        // folder.
        Clock::Reset();
        Resources::SetRoot(std::getenv("KF_ASSETS_DIR") ? std::getenv("KF_ASSETS_DIR") : "assets");
        Resources::ClearCache();
    }
    // The settings differ from test to test, while the preferences, the log and both file
    // locations stay the same for each object made here.
    std::unique_ptr<LocalCloudServices> Make(Json settings = Json::object()) {
        LocalCloudOptions o;
        o.settings = std::make_shared<Settings>(std::move(settings));
        o.preferences = prefs;
        o.log = log;
        o.defaultsResource = "Settings/RemoteConfig";
        o.overrideFile = folder.Path() + "/remote_config.json";
        return std::make_unique<LocalCloudServices>(std::move(o));
    }
    void WriteDefaults(const std::string& text) {
        std::ofstream(folder.Path() + "/assets/Settings/RemoteConfig.json") << text;
        // The temporary stream is closed at the end of the statement above, so the text is on disk
        // by now. Dropping the cache keeps an earlier load from hiding it.
        Resources::ClearCache();
    }
    std::string LogPath() const { return folder.Path() + "/analytics.jsonl"; }

    // Must stay the first member: members are built in the order of declaration, and the log takes
    // its path from the folder. The folder is also destroyed last, after the log that writes into
    // it.
    kftest::TempFolder folder;
    Engine engine;
    std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
    std::shared_ptr<AnalyticsLog> log = std::make_shared<AnalyticsLog>(folder.Path() + "/analytics.jsonl");
};

TEST_F(LocalCloudTest, AnswersAfterTheLatencyOfRealTimeNeverInsideTheCall) {
    auto cloud = Make(Json{{"cloud", {{"latency_seconds", 0.5}}}});
    bool checked = false;
    int64_t answeredAt = -1;
    cloud->CheckAndFixDependencies([&](eCloudDependencyStatus s) {
        checked = s == eCloudDependencyStatus::Available;
        answeredAt = Time::FrameCount();
    });
    // Even an answer that is already known must wait for a frame, so callers never have to cope
    // with a callback inside their own call.
    EXPECT_FALSE(checked);
    ASSERT_TRUE(engine.RunUntil([&] { return checked; }, 60));
    // 0.5 s at 1/60 s a frame: the answer comes in the frame after 30 have passed.
    EXPECT_EQ(answeredAt, 30);
}

TEST_F(LocalCloudTest, TheInstallationIdIsAUuidKeptInThePreferences) {
    auto cloud = Make(Json{{"cloud", {{"latency_seconds", 0}}}});
    std::optional<std::string> first, second;
    cloud->GetInstallationId([&](std::optional<std::string> id) { first = id; });
    // A latency of 0 still means the next frame, so one frame has to run before the id is there.
    engine.RunFrames(1);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(DeviceId::IsUuid(*first));
    EXPECT_EQ(prefs->GetString(LocalCloudServices::kInstallationIdKey), *first);
    // A second object on the same preferences acts as the next start of the game: it must find the
    // stored id instead of making another.
    auto again = Make(Json{{"cloud", {{"latency_seconds", 0}}}});
    again->GetInstallationId([&](std::optional<std::string> id) { second = id; });
    engine.RunFrames(1);
    EXPECT_EQ(second, first);
}

TEST_F(LocalCloudTest, EventsAreTypedJsonLinesAndTheLogCanBeSwitchedOff) {
    auto cloud = Make();
    // The explicit types are the point of this call: the integer 3, the double 2.0 and the string
    // must each keep their kind in the log.
    cloud->LogEvent("level_start", {{"level", int64_t(3)}, {"time", 2.0}, {"mode", std::string("story")}});
    cloud->SetUserProperty("userType", "Free");
    const auto lines = ReadLines(LogPath());
    // Stops the test here when a line is missing, because both lines are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "2024-06-01T12:00:00.000Z");
    EXPECT_EQ(lines[0]["source"], "cloud");
    EXPECT_EQ(lines[0]["name"], "level_start");
    EXPECT_TRUE(lines[0]["params"]["level"].is_number_integer());
    EXPECT_TRUE(lines[0]["params"]["time"].is_number_float()) << "2.0 stays a float";
    EXPECT_EQ(lines[0]["params"]["mode"], "story");
    EXPECT_EQ(lines[1]["property"], "userType");

    // Collection has two switches: the tracking.local_log setting, fixed when the object is made,
    // and the call below, which works at run time. Both objects write to the same log, so an
    // unchanged count of 2 covers each of them.
    auto quiet = Make(Json{{"tracking", {{"local_log", false}}}});
    quiet->LogEvent("x", {});
    EXPECT_EQ(ReadLines(LogPath()).size(), 2u);
    cloud->SetAnalyticsCollectionEnabled(false);
    cloud->LogEvent("y", {});
    EXPECT_EQ(ReadLines(LogPath()).size(), 2u) << "collection off";
}

TEST_F(LocalCloudTest, TheLogIsRotatedBeforeItPassesItsLimit) {
    // The limit is 300 bytes, which ten records exceed, so at least one rotation takes place
    // during the loop.
    AnalyticsLog small(LogPath(), 300);
    for (int i = 0; i < 10; ++i) small.Append("cloud", Json{{"name", "E" + std::to_string(i)}});
    ASSERT_TRUE(std::filesystem::exists(small.RotatedPath()));
    // The size is tested before a record is written, so neither file goes over the limit, not even
    // by its last line.
    EXPECT_LE(std::filesystem::file_size(LogPath()), 300u);
    EXPECT_LE(std::filesystem::file_size(small.RotatedPath()), 300u);
    const auto current = ReadLines(LogPath());
    ASSERT_FALSE(current.empty());
    // The record that causes a rotation goes into the new file, so the newest one is found in the
    // current log.
    EXPECT_EQ(current.back()["name"], "E9");
}

TEST_F(LocalCloudTest, ValuesComeFromTheDefaultsFileThenTheDataFolderAsServerValuesInText) {
    // Banner_ingame is in all three sources: the defaults set in code, this assets file (true) and
    // the data folder's file ("off"). The checks below follow it from one to the next.
    WriteDefaults(R"(// comments are allowed
        {"Banner_ingame": true, "ads_download_timeout": 180, "config_level": "id:1,indexAI:0",
         "kcross_promo": "", "gone": null, "rules": [{"a": 1}]})");
    std::ofstream(folder.Path() + "/remote_config.json") << R"({"Banner_ingame": "off"})";
    auto cloud = Make(Json{{"cloud", {{"latency_seconds", 0}}}});
    bool defaultsTaken = false, fetched = false;
    // Defaults set in code answer only for keys that the activated values lack, as Option_Fight
    // shows at the end.
    cloud->SetDefaults({{"Option_Fight", ""}, {"Banner_ingame", ""}}, [&] { defaultsTaken = true; });
    cloud->Fetch([&] { fetched = true; });
    ASSERT_TRUE(engine.RunUntil([&] { return fetched && defaultsTaken; }, 5));
    EXPECT_EQ(cloud->Info().lastFetchStatus, eCloudFetchStatus::Success);
    // Fetch has succeeded, but its values are held aside until Activate, so the default set in
    // code still answers.
    EXPECT_EQ(cloud->GetValue("Banner_ingame").source, eCloudValueSource::DefaultValue) << "not active yet";
    bool changed = false;
    // Activate reports through its callback as well, so changed is valid only after the next
    // frame.
    cloud->Activate([&](bool c) { changed = c; });
    engine.RunFrames(1);
    EXPECT_TRUE(changed);
    EXPECT_EQ(cloud->GetValue("Banner_ingame").text, "off") << "the data folder wins";
    EXPECT_EQ(cloud->GetValue("Banner_ingame").source, eCloudValueSource::RemoteValue);
    EXPECT_EQ(cloud->GetValue("ads_download_timeout").text, "180");
    // Values that are not strings are turned into text: 180 becomes "180", and the array loses its
    // spaces.
    EXPECT_EQ(cloud->GetValue("rules").text, R"([{"a":1}])") << "compact JSON";
    EXPECT_EQ(cloud->GetValue("kcross_promo").source, eCloudValueSource::RemoteValue);
    // A null entry does not count as a remote value, and no default was set for this key, so the
    // static value is what remains.
    EXPECT_EQ(cloud->GetValue("gone").source, eCloudValueSource::StaticValue) << "null is absent";
    EXPECT_EQ(cloud->GetValue("Option_Fight").source, eCloudValueSource::DefaultValue);
    EXPECT_EQ(cloud->GetValue("unknown").source, eCloudValueSource::StaticValue);
    EXPECT_FALSE(cloud->TakeFallback()) << "no address, no fallback";
}

TEST_F(LocalCloudTest, ABadFileIsReportedWithItsPathAndTheOtherStillCounts) {
    WriteDefaults(R"({"Banner_ingame": "on", "Option_Fight": "on"})");
    // The array is never closed, so parsing this file fails while the defaults file stays
    // readable.
    std::ofstream(folder.Path() + "/remote_config.json") << "[1, 2";
    auto cloud = Make(Json{{"cloud", {{"latency_seconds", 0}}}});
    // Has to exist before the fetch, because the parse error is logged while the fetch is handled.
    LogCapture capture;
    bool fetched = false;
    cloud->Fetch([&] { fetched = true; });
    engine.RunFrames(1);
    cloud->Activate(nullptr);
    engine.RunFrames(1);
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(capture.Contains(folder.Path() + "/remote_config.json")) << "the error names the file";
    // Option_Fight is only in the defaults file, so this value shows that the broken file did not
    // stop the other from loading.
    EXPECT_EQ(cloud->GetValue("Option_Fight").text, "on");
}

TEST(ScriptedCloudTest, HoldsItsAnswersUntilReleased) {
    Engine engine;
    ScriptedCloudServices cloud;
    cloud.HoldAnswers(true);
    bool answered = false;
    cloud.CheckAndFixDependencies([&](eCloudDependencyStatus) { answered = true; });
    // One frame would deliver an answer that is not held; after three, only the hold can be
    // keeping it back.
    engine.RunFrames(3);
    EXPECT_FALSE(answered);
    EXPECT_EQ(cloud.HeldCount(), 1u);
    EXPECT_TRUE(cloud.ReleaseNext());
    EXPECT_FALSE(answered) << "released answers still arrive at the next frame";
    engine.RunFrames(1);
    EXPECT_TRUE(answered);
}

TEST(ScriptedCloudTest, AFailedFetchKeepsTheActiveValues) {
    Engine engine;
    ScriptedCloudServices cloud;
    // The first round makes "1" the active value, so that the failed round has something to
    // preserve.
    cloud.serverValues = {{"k", "1"}};
    cloud.Fetch(nullptr);
    engine.RunFrames(1);
    cloud.Activate(nullptr);
    engine.RunFrames(1);
    cloud.serverValues = {{"k", "2"}};
    // Scripts the outcome of the next fetch: the status, the reason and the end of the throttling,
    // all of which show up in Info. The server's "2" must not get through.
    cloud.nextFetch = {eCloudFetchStatus::Failure, eCloudFetchFailureReason::Throttled, 5};
    cloud.Fetch(nullptr);
    engine.RunFrames(1);
    // Activating after a failed fetch has nothing new to apply, so the value stays at "1".
    cloud.Activate(nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(cloud.GetValue("k").text, "1");
    EXPECT_EQ(cloud.Info().lastFetchFailureReason, eCloudFetchFailureReason::Throttled);
    EXPECT_EQ(cloud.Info().throttledEndTimeUnixMicros, 5);
}

// ---- attribution ------------------------------------------------------------------------------------------

class LocalAttributionTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::SetFixed(1'717'243'200'000'000); }
    void TearDown() override { Clock::Reset(); }
    // Objects made here share prefs and log, so a second one sees what the first has stored, as a
    // new run would.
    std::unique_ptr<LocalAttribution> Make(Json settings = Json::object()) {
        return std::make_unique<LocalAttribution>(std::make_shared<Settings>(std::move(settings)), prefs, log);
    }
    kftest::TempFolder folder;
    Engine engine;
    std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
    std::shared_ptr<AnalyticsLog> log = std::make_shared<AnalyticsLog>(folder.Path() + "/analytics.jsonl");
};

TEST_F(LocalAttributionTest, StartsOnlyWithAKeyAndAnAppId) {
    auto a = Make();
    EXPECT_FALSE(a->Start("", "org.kfight.game", {}));
    EXPECT_FALSE(a->Start("key", "", {}));
    EXPECT_FALSE(a->Started());
    // An event sent before a successful Start is dropped. The log file is created only by its
    // first record, so there is no file at all yet.
    a->SendEvent("ignored", {});
    EXPECT_FALSE(std::filesystem::exists(log->Path()));
    EXPECT_TRUE(a->Start("key", "org.kfight.game", {}));
    EXPECT_TRUE(DeviceId::IsUuid(a->UserId()));
    auto nextRun = Make();
    ASSERT_TRUE(nextRun->Start("key", "org.kfight.game", {}));
    EXPECT_EQ(nextRun->UserId(), a->UserId()) << "the same user id in every run";
}

TEST_F(LocalAttributionTest, EventsGoToTheLogTaggedAndTheKeyNever) {
    auto a = Make();
    ASSERT_TRUE(a->Start("kfdevkey000000000000a", "org.kfight.game", {}));
    a->SendEvent("af_ad_click", {{"af_adrev_ad_type", "RewardedVideo"}});
    const auto lines = ReadLines(log->Path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["source"], "attribution");
    EXPECT_EQ(lines[0]["name"], "af_ad_click");
    EXPECT_EQ(lines[0]["params"]["af_adrev_ad_type"], "RewardedVideo");
    // Searches the raw text instead of the parsed fields, so the key would be found wherever in a
    // record it had ended up.
    std::ifstream in(log->Path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("kfdevkey"), std::string::npos);
}

TEST_F(LocalAttributionTest, AClickFillsTheStorePageAndHandsItToTheReceiver) {
    // {app_id} and {campaign} are filled with percent-encoded values: the space becomes %20, &
    // becomes %26, = becomes %3D and the slash in "hub/main" becomes %2F. Unencoded, these
    // characters would change how the address is split up.
    auto a = Make(Json{{"store", {{"page_url", "https://store.example/app/{app_id}?c={campaign}"}}}});
    std::vector<std::string> links;
    AttributionReceiver receiver;
    receiver.onStoreLink = [&](const std::string& link) { links.push_back(link); };
    ASSERT_TRUE(a->Start("key", "org.kfight.game", receiver));
    a->AttributeAndOpenStore("org.other game&x=1", "hub/main", {});
    EXPECT_TRUE(links.empty()) << "never inside the call";
    engine.RunFrames(1);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], "https://store.example/app/org.other%20game%26x%3D1?c=hub%2Fmain");

    // Uses the same receiver, so a link from this object would also land in links and raise the
    // count above 1.
    auto noPage = Make();
    ASSERT_TRUE(noPage->Start("key", "org.kfight.game", receiver));
    noPage->AttributeAndOpenStore("org.other", "hub", {});
    engine.RunFrames(1);
    EXPECT_EQ(links.size(), 1u) << "no page set, nothing opens";
}

} // namespace
