/*
 * Checks the shared helpers for time text, URLs, arrays, clock, device id, save folder, network
 * state and delayed calls. Pure functions run as plain tests over tables of cases. Helpers that
 * ask the platform use a fixture whose scripted platform lets a test change an answer or count the
 * questions, which is how caching is proved. A second fixture leaves that scripted platform out
 * and shows the same helpers reading the engine's services. Cached values live in process-wide
 * state, so it has to be reset wherever a fresh first call is wanted.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/util/Utility.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/MemoryPreferences.h"
#include "engine/platform/NetworkInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "support/CaseNames.h"

using KFramework::Utility;

namespace {

using kftest::operator<<; // cases print as their names

// Adds nothing to the base, which supplies the scripted platform, the temporary folder and the
// engine; it only gives these tests their own suite name.
class UtilityTest : public kftest::FrameworkTest {};

// Seconds are rounded up before being split, so a countdown shows zero only when it is over:
// 3599.5 becomes 3600 and carries into "01:00:00". Hours are not taken modulo 24 and may grow past
// two digits, as 360000 / 3600 = 100 shows.
TEST(UtilityText, TimeFormatRoundsUpAndNeverWrapsHours) {
    struct Case {
        float seconds;
        const char* want;
    };
    const Case cases[] = {
        {0.0f, "00:00:00"},   {0.2f, "00:00:01"},     {59.0f, "00:00:59"},       {3599.0f, "00:59:59"},
        {3600.0f, "01:00:00"}, {3599.5f, "01:00:00"}, {86400.0f, "24:00:00"},    {360000.0f, "100:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utility::TimeFormat(c.seconds), c.want) << c.seconds;
}

// The query is cut off before the last slash is looked for, otherwise "x=a/b" would give "b". No
// slash in what remains means no value, while a trailing slash gives an empty name; callers can
// tell the two apart.
TEST(UtilityText, UrlFilenameIsTheTextAfterTheLastSlashBeforeTheQuery) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"https://cdn.example.org/promo/video_01.mp4", "video_01.mp4"},
        {"https://cdn.example.org/promo/video_01.mp4?v=3&x=a/b", "video_01.mp4"},
        {"https://cdn.example.org/promo/", ""},
        {"video_01.mp4", std::nullopt},
        {"?a/b", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Utility::GetUrlFilename(c.url), c.want) << c.url.value_or("<null>");
}

// The third argument fills the places beyond the input, here -1. Length 0 gives an empty array and
// an equal length returns the same contents.
TEST(UtilityArrays, ResizeArrayTruncatesOrPads) {
    struct Case {
        std::vector<int> input;
        int length;
        std::vector<int> want;
    };
    const Case cases[] = {
        {{1, 2, 3}, 2, {1, 2}},
        {{1, 2, 3}, 5, {1, 2, 3, -1, -1}},
        {{}, 3, {-1, -1, -1}},
        {{1, 2}, 0, {}},
        {{4, 5}, 2, {4, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utility::ResizeArray(c.input, c.length, -1), c.want) << c.length;
}

TEST_F(UtilityTest, CurrentTimeIsTheInjectedClockInUtc) {
    EXPECT_EQ(Utility::GetCurrentTime(), DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Utility::GetCurrentTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Utility::GetCurrentDate(), DateTime(2024, 6, 1));
    // Counted from the start of year 1, unlike the epoch value on the next line. The two differ by
    // 62,135,596,800 s, the span up to 1970.
    EXPECT_DOUBLE_EQ(Utility::GetCurrentTimeSecond(), 63'852'840'000.0);
    EXPECT_EQ(Utility::ToEpochTime(Utility::GetCurrentTime()), 1'717'243'200);
    EXPECT_EQ(Utility::FromEpochTime(0), DateTime(1970, 1, 1));
}

// One combination of stored id, platform id and write access, with the source the returned id must
// come from.
struct DeviceIdCase {
    const char* label;
    std::string storedPreference;
    std::string platformId;
    bool writable;
    enum { Stored, Platform, Made, None } expect;
};

class DeviceId : public UtilityTest, public ::testing::WithParamInterface<DeviceIdCase> {};

// The order is stored id, then platform id, then a newly made one. A new id counts only once it
// has been kept, so a failed write returns an empty string and logs one error.
TEST_P(DeviceId, IsKeptUnderDiduAndNeverEmptyWhenItCanBeKept) {
    const DeviceIdCase& c = GetParam();
    // The key stays absent when the case has no stored id, so the first-use path is taken.
    if (!c.storedPreference.empty()) platform->preferences["didu"] = c.storedPreference;
    platform->deviceId = c.platformId;
    platform->preferencesWritable = c.writable;
    engine::LogCapture log;
    const std::string id = Utility::GetUDID();
    switch (c.expect) {
    case DeviceIdCase::Stored: EXPECT_EQ(id, c.storedPreference); break;
    case DeviceIdCase::Platform: EXPECT_EQ(id, c.platformId); break;
    case DeviceIdCase::Made:
        // The length is asserted before indexing. In the 36-character UUID form, position 14 holds
        // the version digit, and 4 marks a random one.
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[14], '4');
        break;
    case DeviceIdCase::None:
        EXPECT_EQ(id, "");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        break;
    }
    if (c.expect != DeviceIdCase::None) {
        EXPECT_EQ(platform->preferences["didu"], id);
        // Cached: a change of the platform's answer no longer matters.
        platform->deviceId = "changed";
        EXPECT_EQ(Utility::GetUDID(), id);
    }
}

// The two cases without write access differ only in where the id comes from: a stored one needs no
// write and is returned, a platform id would need one and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceId,
    ::testing::Values(DeviceIdCase{"StoredPreferenceWins", "stored-id", "platform-id", true, DeviceIdCase::Stored},
                      DeviceIdCase{"FirstUseTakesThePlatformId", "", "platform-id", true, DeviceIdCase::Platform},
                      DeviceIdCase{"EmptyPlatformIdGetsANewOne", "", "", true, DeviceIdCase::Made},
                      DeviceIdCase{"StoredOneNeedsNoWrite", "stored-id", "", false, DeviceIdCase::Stored},
                      DeviceIdCase{"AnIdThatCannotBeKeptIsNotUsed", "", "platform-id", false, DeviceIdCase::None}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(UtilityTest, SavePathIsTheDataFolderWithASlashComputedOnce) {
    EXPECT_EQ(Utility::GetSavePath(), platform->dataPath + "/");
    platform->dataPath = "/elsewhere";
    // The platform now answers "/elsewhere", yet the first path still comes back. Only the reset
    // below makes the next call ask again.
    EXPECT_EQ(Utility::GetSavePath(), folder.Path() + "/data/");
    KFramework::ProcessState::ResetForTests();
    platform->dataPath = "";
    EXPECT_EQ(Utility::GetSavePath(), "") << "no folder is never the root folder";
}

// The first call asks at once and keeps its answer for 3 s. After 170 frames the old "false" still
// stands; 20 more make 190, or 3.17 s, and the next call asks again. HasInternet asks directly,
// hence the third query.
TEST_F(UtilityTest, DelayHasInternetAsksAtMostEveryThreeUnscaledSeconds) {
    platform->reachable = false;
    EXPECT_FALSE(Utility::DelayHasInternet());
    platform->reachable = true;
    engine::Time::SetTimeScale(0); // unscaled time goes on
    for (int i = 0; i < 170; ++i) engine->Tick(); // 2.83 s
    EXPECT_FALSE(Utility::DelayHasInternet()) << "the first answer within 3 s";
    EXPECT_EQ(platform->reachabilityQueries, 1);
    for (int i = 0; i < 20; ++i) engine->Tick();
    EXPECT_TRUE(Utility::DelayHasInternet());
    EXPECT_EQ(platform->reachabilityQueries, 2);
    EXPECT_TRUE(Utility::HasInternet());
    EXPECT_EQ(platform->reachabilityQueries, 3);
}

// A lookup that throws turns into an empty list, so callers need no handler of their own.
TEST_F(UtilityTest, LocalAddressesNeverThrow) {
    platform->addresses = {"192.168.1.20", "10.0.0.5"};
    EXPECT_EQ(Utility::GetLocalIPAddress(), platform->addresses);
    platform->addressLookupThrows = true;
    EXPECT_TRUE(Utility::GetLocalIPAddress().empty());
    EXPECT_EQ(Utility::GetAndroidAdvertiserId(), "");
}

// An empty component, needed only because a coroutine is started on a component.
class DelayHost : public engine::Component {};

TEST_F(UtilityTest, DelayFunctionWaitsGameTimeAndStandsStillWhilePaused) {
    DelayHost* host = engine::GameObject::Create("Host")->AddComponent<DelayHost>();
    int calls = 0;
    host->StartCoroutine(Utility::CRDelayFunction(0.5f, [&] { ++calls; }));
    // An empty callback must still let the routine run out. Its 0.1 s pass within the first 12
    // frames, before the pause.
    auto none = host->StartCoroutine(Utility::CRDelayFunction(0.1f, nullptr));
    for (int i = 0; i < 12; ++i) engine->Tick(); // 0.2 s
    engine::Time::SetTimeScale(0);
    // Two seconds of paused frames, four times the delay, so any use of real time would raise the
    // count.
    for (int i = 0; i < 120; ++i) engine->Tick();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(none.IsRunning());
    engine::Time::SetTimeScale(1);
    for (int i = 0; i < 17; ++i) engine->Tick(); // 0.483 s in all
    EXPECT_EQ(calls, 0);
    // Frame 30 brings the total to 0.5 s, where rounding may fall either side. The second tick
    // makes it 0.517 s, clearly past the delay.
    engine->Tick(); engine->Tick();
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

// Without a scripted platform the framework reads the engine's platform services.
class EnginePlatformTest : public ::testing::Test {
protected:
    // The reset comes first so that an id or path cached by an earlier test is not returned in
    // place of the new services' answers.
    void SetUp() override {
        KFramework::ProcessState::ResetForTests();
        engine::PlatformServices::InstallTestDoubles(engine, folder.Path() + "/data");
    }
    // Runs while the engine and folder still exist, and keeps this test's cached values from
    // reaching the next one.
    void TearDown() override { KFramework::ProcessState::ResetForTests(); }
    // Declared before the engine, so it is destroyed after it and the folder outlives the services
    // that were given its path.
    kftest::TempFolder folder;
    engine::Engine engine;
};

TEST_F(EnginePlatformTest, DeviceIdAndFolderComeFromThePlatformServices) {
    const std::string id = Utility::GetUDID();
    EXPECT_TRUE(engine::DeviceId::IsUuid(id)) << id;
    EXPECT_EQ(engine::PlatformServices::GetPreferences().GetString("didu"), id);
    EXPECT_EQ(Utility::GetSavePath(), folder.Path() + "/data/");
    // This cast and the one for reachability are unchecked; they hold because SetUp installed the
    // scripted test doubles.
    static_cast<engine::ScriptedNetworkInfo&>(engine::PlatformServices::GetNetworkInfo()).SetAddresses({"10.1.2.3"});
    EXPECT_EQ(Utility::GetLocalIPAddress(), std::vector<std::string>{"10.1.2.3"});
    static_cast<engine::ScriptedReachability&>(engine::PlatformServices::GetReachability()).SetReachable(false);
    EXPECT_FALSE(Utility::HasInternet());
}

TEST_F(EnginePlatformTest, AnIdThatCannotBeWrittenOutIsNotUsed) {
    // The store itself still works and only saving fails. An id that exists just in memory would
    // change at the next start, so it is treated as not kept.
    static_cast<engine::MemoryPreferences&>(engine::PlatformServices::GetPreferences()).SetSaveFails(true);
    engine::LogCapture log;
    EXPECT_EQ(Utility::GetUDID(), "");
    // The exact count is left open, unlike the scripted platform test, which expects exactly one.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

} // namespace
