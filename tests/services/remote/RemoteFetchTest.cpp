// The desktop's remote configuration from a set address, against a cpp-httplib server on 127.0.0.1 at an
// ephemeral port named in the test's endpoints; nothing else is reached.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../ServicesTestEnv.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/platform/LocalCloudServices.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/tracking/TrackingManager.h"
#include "support/CaseNames.h"
#include "support/LoopbackServer.h"

using namespace servicestest;

namespace {

using kftest::operator<<;

// What a request to /config meets. Offline is no server behaviour: the server still runs, and the
// engine's own offline setting is what stops the fetch.
enum class eAnswer { Object, NotJson, ServerError, Silence, RedirectAway, Offline };

// Serve has to come before StartGame, which asks the running server for its address.
class RemoteFetchTest : public ServicesEnv {
protected:
    void Serve(eAnswer answer) {
        // The handlers outlive this call, so the answer is captured by value; a reference to the
        // parameter would dangle by the first request.
        server = std::make_unique<kftest::LoopbackServer>([answer](httplib::Server& s, kftest::LoopbackServer& self) {
            s.Get("/config", [answer, &self](const httplib::Request&, httplib::Response& res) {
                ++self.hits;
                switch (answer) {
                case eAnswer::Object: res.set_content(R"({"Banner_ingame":"off","ads_download_timeout":90})", "application/json"); break;
                case eAnswer::NotJson: res.set_content("<html>hello</html>", "text/html"); break;
                case eAnswer::ServerError: res.status = 500; break;
                // The request stays open, so the client's 0.3 second timeout is what ends it.
                case eAnswer::Silence: self.Hold(); break;
                case eAnswer::RedirectAway:
                    res.set_redirect("http://localhost:" + std::to_string(self.port) + "/config");
                    break;
                case eAnswer::Offline: break;
                }
            });
        });
    }
    // The game's remote configuration over the desktop cloud service, reaching the server through real HTTP.
    void StartGame(bool offline = false) {
        MakeEngine(engine::Json{{"offline", offline},
                                {"endpoints", {{"remote_config", server->Url("/config")}}},
                                {"remote_config", {{"timeout_seconds", 0.3}}},
                                {"cloud", {{"latency_seconds", 0}}}});
        // The data folder's file is the fallback's last word.
        std::ofstream(folder.Path() + "/data/remote_config.json") << R"({"Option_Fight": "on"})";
        // One client, built from the settings' policy, serves both the engine's HttpClient service
        // and the cloud service, so both follow the same rules about origins.
        auto http = std::make_shared<engine::CurlHttpClient>(engine::HttpPolicy::FromSettings(Settings()));
        engine->SetService<engine::HttpClient>(http);
        engine::LocalCloudOptions options;
        options.settings = Service<engine::Settings>();
        options.preferences = prefs;
        options.http = http;
        options.log = std::make_shared<engine::AnalyticsLog>(folder.Path() + "/data/analytics.jsonl");
        // Holds only Option_Fight, a key the server's object leaves out, so the two flags a test
        // reads tell which source was used.
        options.overrideFile = folder.Path() + "/data/remote_config.json";
        local = std::make_shared<engine::LocalCloudServices>(std::move(options));
        engine->SetService<engine::CloudServices>(local);
        engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
        config = engine::GameObject::Create("Remote")->AddComponent<GameRemoteConfig>();
        // Counts how often a configuration was applied. The tests see the first update only after
        // pumping frames, so adding the callback after the component loses nothing.
        GameRemoteConfig::EventUpdateParam.Add([this] { ++updates; });
    }
    // Real HTTP finishes at its own pace, so tests wait on a condition here instead of counting
    // frames.
    bool PumpUntil(const std::function<bool()>& done) { return kftest::PumpUntil(*engine, done); }
    // Reads the whole analytics log again on each call, one JSON object per line. A log that does
    // not exist yet gives an empty list, which lets callers poll this until the failure is
    // written.
    std::vector<std::string> FailReasons() const {
        std::vector<std::string> reasons;
        std::ifstream in(folder.Path() + "/data/analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const engine::Json j = engine::Json::parse(line);
            if (j.value("name", "") == "REMOTE_CONFIG_FAIL") reasons.push_back(j["params"]["reason"]);
        }
        return reasons;
    }

    std::unique_ptr<kftest::LoopbackServer> server;
    std::shared_ptr<engine::LocalCloudServices> local;
    GameRemoteConfig* config = nullptr;
    int updates = 0;
};

// The server turns the banner off and does not mention Option_Fight, while the local file turns
// Option_Fight on. A false canShowOptionFightMain therefore shows that the file was not merged in.
TEST_F(RemoteFetchTest, AnObjectFromTheAddressIsApplied) {
    Serve(eAnswer::Object);
    StartGame();
    ASSERT_TRUE(PumpUntil([&] { return updates == 1; }));
    EXPECT_FALSE(config->canShowBannerInBattle);
    EXPECT_FALSE(config->canShowOptionFightMain) << "the files are not read when the address answers";
    EXPECT_EQ(server->hits, 1);
    // Sixty more frames let a late failure event reach the log before the list is checked.
    engine->RunFrames(60);
    EXPECT_TRUE(FailReasons().empty());
}

// reachesServer tells a fetch that failed on its answer from one that was never sent.
struct FailCase {
    const char* name;
    eAnswer answer;
    bool reachesServer;
};

class FailedFetch : public RemoteFetchTest, public ::testing::WithParamInterface<FailCase> {};

// Covers a whole failure cycle: the first fetch fails, the local file is applied and the failure
// logged, a resume after 299 seconds does nothing, and one after 300 seconds fetches again. The
// second failure is logged too but applies nothing.
TEST_P(FailedFetch, ReportsErrorFallsBackOnceAndRetriesFiveMinutesLater) {
    Serve(GetParam().answer);
    StartGame(GetParam().answer == eAnswer::Offline);
    ASSERT_TRUE(PumpUntil([&] { return updates == 1; }));
    EXPECT_TRUE(config->canShowOptionFightMain) << "the local files stand in";
    // The fallback file does not name the banner, so this flag keeps its default of true; the
    // server's object would have turned it off.
    EXPECT_TRUE(config->canShowBannerInBattle);
    EXPECT_EQ(server->hits > 0, GetParam().reachesServer);
    // The update may arrive before the failure is in the log, so this waits for the log
    // separately.
    ASSERT_TRUE(PumpUntil([&] { return !FailReasons().empty(); }));
    EXPECT_EQ(FailReasons(), std::vector<std::string>{"Error"});

    // Clock::Advance counts in microseconds: 299 seconds here and 1 more below make the 300 of the
    // retry interval.
    engine::Clock::Advance(int64_t(299) * 1000000);
    // A pause of false is the return to the foreground, the moment when a retry is considered.
    engine->SendApplicationPause(false);
    EXPECT_FALSE(config->mIsLoading) << "too soon";
    engine::Clock::Advance(int64_t(1) * 1000000);
    engine->SendApplicationPause(false);
    EXPECT_TRUE(config->mIsLoading);
    // Waits for both the end of loading and the second log entry, since either may come first.
    ASSERT_TRUE(PumpUntil([&] { return !config->mIsLoading && FailReasons().size() == 2; }));
    engine->RunFrames(10);
    EXPECT_EQ(updates, 1) << "the fallback is taken once per run";
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedFetch,
                         ::testing::Values(FailCase{"not_json", eAnswer::NotJson, true},
                                           FailCase{"server_error", eAnswer::ServerError, true},
                                           FailCase{"silence", eAnswer::Silence, true},
                                           FailCase{"unlisted_origin", eAnswer::RedirectAway, true},
                                           FailCase{"offline", eAnswer::Offline, false}),
                         kftest::CaseName());

} // namespace
