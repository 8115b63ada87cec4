/*
 * Runs the remote settings against a scripted cloud: dependency check, defaults, fetch,
 * activation, and then the update that hands the values to the switches, ads, tracking and level
 * rules. The fixture starts GameRemoteConfig, which fetches on its own, so a test sets the cloud's
 * answers before running the frames that ask for them. Answers and updates arrive in later frames,
 * which is why results are read after Settle(). Hours between fetches pass by advancing
 * engine::Clock, and a pause message with false plays the return to the game. The last tests cover
 * the level override text and the packs paid for by watching ads.
 */
#include <gtest/gtest.h>

#include "../ServicesTestEnv.h"
#include "data/record/GameData.h"
#include "data/record/RecordTestTables.h"
#include "data/record/ShopPackCatalogue.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "services/GameAds.h"
#include "services/remote/CloudInstance.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/tracking/TrackingManager.h"
#include "support/CaseNames.h"

using namespace servicestest;
using engine::eCloudFetchFailureReason;
using engine::eCloudFetchStatus;

namespace {

using kftest::operator<<;

// Clock times are microseconds. An hour is 3,600,000,000 of them, more than a 32-bit int can hold,
// so the first factor is widened before multiplying.
constexpr int64_t kHour = int64_t(3600) * 1000000;
constexpr int64_t kSecond = 1000000;

class RemoteConfigTest : public ServicesEnv {
protected:
    // Only creates the component. The defaults and the first fetch need frames, so a test can
    // still change the cloud's answers after this call.
    GameRemoteConfig* StartConfig() {
        config = engine::GameObject::Create("Remote")->AddComponent<GameRemoteConfig>();
        return config;
    }
    // Frames until no fetch is running and every answer of the last one was applied.
    void Settle(int frames = 12) { Frames(frames); }
    int Updates() const { return mUpdates; }
    // Call it before the frames that apply the values, or the first update goes uncounted.
    void CountUpdates() {
        GameRemoteConfig::EventUpdateParam.Add([this] { ++mUpdates; });
    }
    // Leaves out the login event, so that tests see only the events the game sends for its own
    // reasons.
    std::vector<std::string> CloudNames() const {
        std::vector<std::string> names;
        for (const auto& e : cloud->events)
            if (e.name != engine::CloudNames::EventLogin) names.push_back(e.name);
        return names;
    }

    GameRemoteConfig* config = nullptr;
    int mUpdates = 0;
};

TEST_F(RemoteConfigTest, TheCloudStartsOnceForEveryoneAndCallsBackInOrder) {
    // Holding the answers keeps the first check open, so the second caller arrives while it is
    // still running and has to join it instead of starting another.
    cloud->HoldAnswers(true);
    std::vector<int> calls;
    CloudInstance::ChecAndTryInit([&] { calls.push_back(1); });
    CloudInstance::ChecAndTryInit([&] { calls.push_back(2); });
    EXPECT_EQ(cloud->dependencyChecks, 1);
    EXPECT_TRUE(CloudInstance::IsInitializing());
    cloud->ReleaseAll();
    Frames(1);
    EXPECT_TRUE(CloudInstance::HasInstance());
    // The instance exists by now, so this callback runs inside the call; no frame passes before
    // the order is compared.
    CloudInstance::ChecAndTryInit([&] { calls.push_back(3); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(RemoteConfigTest, AFailedCheckIsLoggedAndLeavesTheCallbacksWaiting) {
    cloud->dependencyStatus = engine::eCloudDependencyStatus::UnavailableMissing;
    engine::LogCapture log;
    int calls = 0;
    CloudInstance::ChecAndTryInit([&] { ++calls; });
    Frames(3);
    EXPECT_FALSE(CloudInstance::HasInstance());
    // A failed check clears the initializing mark, and that is what allows a later call to start a
    // new one.
    EXPECT_FALSE(CloudInstance::IsInitializing());
    EXPECT_TRUE(log.Contains("Could not resolve all Cloud dependencies: UnavailableMissing"));
    cloud->dependencyStatus = engine::eCloudDependencyStatus::Available;
    // A null callback is accepted: this call only starts the check again. Its success then
    // releases the callback still queued from the failed attempt.
    CloudInstance::ChecAndTryInit(nullptr);
    Frames(2);
    EXPECT_EQ(calls, 1) << "a later check releases them";
}

TEST_F(RemoteConfigTest, TheDefaultsAreTheGameKeysAsEmptyText) {
    StartConfig();
    Settle();
    // The whole map is compared, so adding or removing a default key has to be matched here.
    EXPECT_EQ(cloud->defaults, (std::map<std::string, std::string>{{"Banner_ingame", ""},
                                                                  {"Option_Fight", ""},
                                                                  {"config_level", ""},
                                                                  {"new_rule_change_difficult", ""},
                                                                  {"new_rule_show_ads_inter", ""}}));
    EXPECT_EQ(cloud->fetches, 1);
    EXPECT_TRUE(config->mInited);
    EXPECT_FALSE(config->mIsLoading);
}

// One answer to the first fetch, the time until the player comes back, and whether that return may
// fetch again.
struct SpacingCase {
    const char* name;
    eCloudFetchStatus status;
    eCloudFetchFailureReason reason;
    int64_t throttleEndAfter; // from the fetch, for a throttled failure
    int64_t resumeAfter;
    bool fetchesAgain;
    const char* failEvent; // the reported reason, or nullptr
};

class FetchSpacing : public RemoteConfigTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(FetchSpacing, OnResume) {
    const SpacingCase& c = GetParam();
    // Must exist before the config starts, since the failure event is sent through it.
    engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
    // The cloud reports the end of throttling as a point in time, so the case's offset is added to
    // the present clock.
    cloud->nextFetch = {c.status, c.reason, engine::Clock::UtcNowMicros() + c.throttleEndAfter};
    StartConfig();
    Settle();
    ASSERT_EQ(cloud->fetches, 1);
    ASSERT_FALSE(config->mIsLoading);
    const auto names = CloudNames();
    const bool reported = std::find(names.begin(), names.end(), "REMOTE_CONFIG_FAIL") != names.end();
    // Success and pending cases must report nothing; a failure must be reported under the name of
    // its reason.
    EXPECT_EQ(reported, c.failEvent != nullptr);
    if (c.failEvent) {
        for (const auto& e : cloud->events)
            if (e.name == "REMOTE_CONFIG_FAIL") {
                EXPECT_EQ(std::get<std::string>(e.Find("reason")->value), c.failEvent);
            }
    }
    // The clock moves before the pause and resume, because the resume compares the present time
    // with the earliest time allowed for the next fetch.
    engine::Clock::Advance(c.resumeAfter);
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    // Read without running a frame: an allowed fetch starts within the resume call itself.
    EXPECT_EQ(cloud->fetches, c.fetchesAgain ? 2 : 1);
}

// The rows close in on each limit from both sides. An error blocks for exactly 300 seconds, so 299
// is too early and 300 is enough; a throttled fetch may repeat at its end time but not one second
// before. Invalid sets no new spacing, and as this is the first fetch there is none to keep, so
// one second suffices. In the success and pending rows the reason is only a filler.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FetchSpacing,
    ::testing::Values(
        SpacingCase{"success_10h", eCloudFetchStatus::Success, eCloudFetchFailureReason::Error, 0, 10 * kHour, false, nullptr},
        SpacingCase{"success_13h", eCloudFetchStatus::Success, eCloudFetchFailureReason::Error, 0, 13 * kHour, true, nullptr},
        SpacingCase{"error_299s", eCloudFetchStatus::Failure, eCloudFetchFailureReason::Error, 0, 299 * kSecond, false, "Error"},
        SpacingCase{"error_5min", eCloudFetchStatus::Failure, eCloudFetchFailureReason::Error, 0, 300 * kSecond, true, "Error"},
        SpacingCase{"pending_12h", eCloudFetchStatus::Pending, eCloudFetchFailureReason::Error, 0, 12 * kHour, false, nullptr},
        SpacingCase{"pending_12h5", eCloudFetchStatus::Pending, eCloudFetchFailureReason::Error, 0,
                    12 * kHour + 300 * kSecond, true, nullptr},
        SpacingCase{"throttled_before_its_end", eCloudFetchStatus::Failure, eCloudFetchFailureReason::Throttled, 2 * kHour,
                    2 * kHour - kSecond, false, "Throttled"},
        SpacingCase{"throttled_at_its_end", eCloudFetchStatus::Failure, eCloudFetchFailureReason::Throttled, 2 * kHour,
                    2 * kHour, true, "Throttled"},
        SpacingCase{"invalid_keeps_the_old_spacing", eCloudFetchStatus::Failure, eCloudFetchFailureReason::Invalid, 0,
                    kSecond, true, "Invalid"}),
    kftest::CaseName());

TEST_F(RemoteConfigTest, AFetchDoesNotOverlapAnotherAndWaitsForTheDefaults) {
    // Keeps the defaults unanswered, so the config exists but is not ready to fetch.
    cloud->HoldAnswers(true);
    StartConfig();
    Frames(1);
    EXPECT_FALSE(config->FetchDataAsync()) << "not inited";
    cloud->HoldAnswers(false);
    cloud->ReleaseAll();
    Frames(2);
    ASSERT_TRUE(config->mInited);
    // The config has begun its own fetch by now, so the next request must be refused and the count
    // must stay at 1.
    EXPECT_TRUE(config->mIsLoading);
    EXPECT_FALSE(config->FetchDataAsync());
    EXPECT_EQ(cloud->fetches, 1);
}

// The values the cloud serves and the three switches expected from them.
struct SwitchCase {
    const char* name;
    std::map<std::string, std::string> server;
    bool banner;
    bool optionFight;
    bool adsInter;
};

class Switches : public RemoteConfigTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches, FollowTheServerValuesOnly) {
    cloud->serverValues = GetParam().server;
    StartConfig();
    CountUpdates();
    // Checked before any frame runs, because the first applied update turns this switch on.
    EXPECT_FALSE(config->canNewRuleChangeDifficult) << "off before the first update";
    Settle();
    // Exactly one update makes sure that the switches below come from a single pass over the
    // values.
    ASSERT_EQ(Updates(), 1);
    EXPECT_EQ(config->canShowBannerInBattle, GetParam().banner);
    EXPECT_EQ(config->canShowOptionFightMain, GetParam().optionFight);
    EXPECT_EQ(config->canShowNewRuleAdsInter, GetParam().adsInter);
    EXPECT_TRUE(config->canNewRuleChangeDifficult) << "on with every applied update, whatever its value";
}

// The first row shows what holds without server values: the banner on, the other two off. The rest
// show that "off" and "0" switch off, that capitals do not matter, and that "yes" does not count
// as on.
INSTANTIATE_TEST_SUITE_P(
    Values, Switches,
    ::testing::Values(SwitchCase{"absent", {}, true, false, false},
                      SwitchCase{"off", {{"Banner_ingame", "off"}, {"new_rule_change_difficult", "off"}}, false, false, false},
                      SwitchCase{"zero", {{"Banner_ingame", "0"}}, false, false, false},
                      SwitchCase{"capitals", {{"Banner_ingame", "TRUE"}, {"Option_Fight", "On"}}, true, true, false},
                      SwitchCase{"ads_rule", {{"new_rule_show_ads_inter", "true"}, {"Option_Fight", "yes"}}, true, false, true}),
    kftest::CaseName());

TEST_F(RemoteConfigTest, FirstLaunchCloudIsSentOncePerInstallAtTheFirstAppliedUpdate) {
    engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
    StartConfig();
    Settle();
    // 13 hours is past the spacing after a successful fetch, so the resume below really fetches
    // and applies a second update.
    engine::Clock::Advance(13 * kHour);
    engine->SendApplicationPause(false);
    Settle();
    ASSERT_EQ(cloud->fetches, 2);
    auto count = [&] {
        const auto names = CloudNames();
        return std::count(names.begin(), names.end(), "FIRST_LAUNCH_CLOUD");
    };
    EXPECT_EQ(count(), 1);
    // A new engine plays the next launch of the same install. Its cloud has recorded nothing yet,
    // so a count of 0 means that the earlier sending was remembered.
    MakeEngine();
    engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
    StartConfig();
    Settle();
    EXPECT_EQ(count(), 0);
}

TEST_F(RemoteConfigTest, TheFrameworkKeysReachTheAdsAndTheRules) {
    GameAds* ads = engine::GameObject::Create("Ads")->AddComponent<GameAds>();
    ads->SetData("");
    // Cleared so that a changed mark seen later can only come from the remote values.
    ads->SetDataChanged(false);
    TrackingManager* tracking = engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
    // The timeout is larger than an int can hold, so it must end at 2147483647 and not wrap round
    // to some other number. The event list holds one entry, which tracking must take over.
    cloud->serverValues = {{"ads_interstitial_for_reward", "true"},
                           {"ads_download_timeout", "99999999999"},
                           {"trk_custom_event_v2", R"([{"eventName":"A","attributionEventName":"af_a"}])"}};
    StartConfig();
    Settle();
    EXPECT_TRUE(ads->Data()->UseInterstitialForReward);
    EXPECT_EQ(ads->Data()->AdsDownloadTimeout, std::numeric_limits<int>::max()) << "clamped into an int";
    EXPECT_TRUE(ads->DataChanged());
    EXPECT_EQ(tracking->attributionCustomEventList.size(), 1u);
}

TEST_F(RemoteConfigTest, UpdatesAreAppliedInALaterFrameThanTheActivation) {
    cloud->serverValues = {{"Banner_ingame", "off"}};
    StartConfig();
    CountUpdates();
    // Stops at the activation and not after a fixed number of frames, because the gap between
    // activation and update is what is being tested. The 20 is only an upper limit.
    ASSERT_TRUE(engine->RunUntil([&] { return cloud->activations == 1; }, 20));
    EXPECT_EQ(Updates(), 0);
    Frames(2); // the activation answers, then the queued update runs
    EXPECT_EQ(Updates(), 1);
}

// ---- "config_level" ---------------------------------------------------------------------------------------

class ConfigLevel : public RemoteConfigTest {
protected:
    // The table is installed before the config is created, since the overrides are laid over its
    // records. Ids 1 to 6 get AI indexes 11 to 16, so an untouched level is easy to tell, and the
    // hard scales stay at 0.
    void SetUp() override {
        RemoteConfigTest::SetUp();
        auto table = std::make_shared<ConfigShowNpcOnMatch>();
        for (int id = 1; id <= 6; ++id) {
            ConfigShowNpcOnMatchRecord r;
            r.id = id;
            r.indexAI = 10 + id;
            r.scaleValueEasy = {0.1f, 0.2f};
            table->records.push_back(r);
        }
        ConfigDataManager::configShowNpcOnMatch = table;
        StartConfig();
    }
    // Finds a level by id, not by place. It throws when there is none, as a function returning a
    // reference has nothing valid to give back.
    const ConfigShowNpcOnMatchRecord& Level(int id) const {
        for (const auto& r : config->listConfigLevel)
            if (r.id == id) return r;
        throw std::runtime_error("no level");
    }
};

TEST_F(ConfigLevel, RecordsTakeEffectAtTheirAiIndexAndKeepTheirPlace) {
    // Semicolons separate records and commas separate fields. Level 3 gets new scales and AI index
    // 1, while level 5 names only its index and so keeps the table's easy damage scale of 0.1.
    config->GetConfigLevel("id:3,scaleDMG_Easy:0.8,scaleHP_Easy:0.9,indexAI:1;id:5,indexAI:0");
    ASSERT_EQ(config->listConfigLevel.size(), 6u);
    EXPECT_EQ(config->listConfigLevel[2].id, 3) << "the override keeps its list index";
    EXPECT_FLOAT_EQ(Level(3).scaleValueEasy.scaleDMG, 0.8f);
    EXPECT_FLOAT_EQ(Level(3).scaleValueEasy.scaleHP, 0.9f);
    EXPECT_EQ(Level(3).indexAI, 1);
    EXPECT_EQ(Level(5).indexAI, 0);
    EXPECT_FLOAT_EQ(Level(5).scaleValueEasy.scaleDMG, 0.1f);
    // Place 2 holds id 3, whose index in the table was 10 + 3. The overrides are made on the
    // config's own records, so the next text can start again from unchanged ones.
    EXPECT_EQ(ConfigDataManager::configShowNpcOnMatch->records[2].indexAI, 13) << "the table is never changed";
}

TEST_F(ConfigLevel, FieldCases) {
    struct Case {
        const char* what;
        const char* text;
        int id;
        int indexAI;
        float hardDmg;
    };
    // Level 2 starts with index 12 and a hard scale of 0. Its fields take effect only if the
    // record holds a readable indexAI, before or after the scales: the first row loses its 5 for
    // lack of one, the second keeps it. A bad field is skipped without spoiling the rest of its
    // record.
    const Case cases[] = {
        {"no indexAI changes nothing", "id:2,scaleDMG_Hard:5", 2, 12, 0.0f},
        {"scales after indexAI still apply", "id:2,indexAI:4,scaleDMG_Hard:5", 2, 4, 5.0f},
        {"a bad number is skipped alone", "id:2,scaleDMG_Hard:abc,indexAI:4", 2, 4, 0.0f},
        {"the decimal mark is a point", "id:2,scaleDMG_Hard:1.5,indexAI:4", 2, 4, 1.5f},
        {"an unknown id changes nothing after it", "id:2,indexAI:4;id:99,indexAI:7,scaleDMG_Hard:3", 2, 4, 0.0f},
        {"a field before any id is skipped", "indexAI:7;id:2,indexAI:5", 2, 5, 0.0f},
        {"no value after the key", "id:2,indexAI:,indexAI:6", 2, 6, 0.0f},
        {"a field without a known key is ignored", "id:2,speed:9,indexAI:6", 2, 6, 0.0f},
        {"blank text keeps the table", "   ", 2, 12, 0.0f},
        {"keys found after other parts", "x:id:2,y:indexAI:8", 2, 8, 0.0f},
    };
    for (const Case& c : cases) {
        // Each call starts again from the table and not from the previous result. The blank row
        // shows it: the row before left level 2 at index 6, yet 12 is expected.
        config->GetConfigLevel(c.text);
        EXPECT_EQ(Level(c.id).indexAI, c.indexAI) << c.what;
        EXPECT_FLOAT_EQ(Level(c.id).scaleValueHard.scaleDMG, c.hardDmg) << c.what;
        EXPECT_EQ(config->listConfigLevel.size(), 6u) << c.what;
    }
}

TEST_F(ConfigLevel, ASecondUpdateWithoutTheKeyReappliesTheKeptText) {
    // Still in time: SetUp created the config but ran no frames, so the first fetch has not
    // happened yet.
    cloud->serverValues = {{"config_level", "id:1,indexAI:0"}};
    Settle();
    EXPECT_EQ(Level(1).indexAI, 0);
    EXPECT_EQ(config->valueConfigLevel, "id:1,indexAI:0");
    // The next fetch no longer carries the key. The text kept in valueConfigLevel is applied
    // again, so level 1 must stay at 0 and not fall back to the table's 11.
    cloud->serverValues = {{"Banner_ingame", "on"}};
    engine::Clock::Advance(13 * kHour);
    engine->SendApplicationPause(false);
    Settle();
    ASSERT_EQ(cloud->fetches, 2);
    EXPECT_EQ(Level(1).indexAI, 0);
}

// ---- watch-ads packs ---------------------------------------------------------------------------------------

TEST_F(RemoteConfigTest, ThePackPromotionNeedsPacksInTheCatalogue) {
    recordtest::InstallTables();
    GameData* data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
    data->SetData("");
    StartConfig();
    // Called by hand with no packs in the catalogue, so the promotion has to stay off even for a
    // pack that is named later.
    config->OnAllDataLoaded();
    EXPECT_FALSE(config->AdsPackFeatureAvailable);
    EXPECT_FALSE(config->IsAdsPackAvailable("starterpack"));

    auto catalogue = std::make_shared<ShopPackCatalogue>();
    ShopPackInfo starter;
    starter.packageName = "starterpack";
    // Three ads is the price, and it must come back as this pack's entry in AdsPackPrice.
    starter.priceAds = 3;
    catalogue->SetPacks({starter});
    ShopPackCatalogue::SetInstance(catalogue);
    // Needed a second time, because the packs are read from the catalogue during this call.
    config->OnAllDataLoaded();
    EXPECT_TRUE(config->AdsPackFeatureAvailable);
    EXPECT_EQ(config->AdsPackHourLimit, GameRemoteConfig::UnlimitedHours);
    EXPECT_EQ(config->AdsPackPrice, (std::map<std::string, int>{{"starterpack", 3}}));
    // Compared with the game data and not with a fixed true: a pack in the catalogue is available
    // only while the data says that the promotion is running.
    EXPECT_EQ(config->IsAdsPackAvailable("starterpack"), data->IsAdsPromoRunning());
    EXPECT_FALSE(config->IsAdsPackAvailable("weaponpack"));
}

} // namespace
