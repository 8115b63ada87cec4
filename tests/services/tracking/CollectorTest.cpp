// The collector against a cpp-httplib server on 127.0.0.1 at an ephemeral port; nothing else is reached.
#include <gtest/gtest.h>

#include <chrono>

#include "../ServicesTestEnv.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/platform/NetworkInfo.h"
#include "services/tracking/LocalAnalytics.h"
#include "services/tracking/TrackingManager.h"
#include "support/LoopbackServer.h"

using namespace servicestest;

namespace {

// A test calls Serve, then Network, then tracks events. Network reads the server's address and
// creates the manager, and Collector looks through that manager's sinks.
class CollectorTest : public ServicesEnv {
protected:
    // A server whose /tracking answers `statuses` in turn (200 once they run out); `holdFirst` keeps the first
    // request unanswered.
    void Serve(std::vector<int> statuses, bool holdFirst = false) {
        // Filled before the server starts, because the handler reads it by index from then on.
        mStatuses = std::move(statuses);
        server = std::make_unique<kftest::LoopbackServer>([this, holdFirst](httplib::Server& s, kftest::LoopbackServer& self) {
            s.Post("/tracking", [this, holdFirst, &self](const httplib::Request& req, httplib::Response& res) {
                // The post-increment gives this request its own number from 0, while hits ends up
                // as the total, held requests included.
                const int n = self.hits++;
                // The held request counts as a hit but is never recorded, so hits and Bodies
                // differ by one in the timeout test.
                if (holdFirst && n == 0) {
                    self.Hold();
                    return;
                }
                self.Record(req.body);
                // Skips the held request when picking a status: with holdFirst, request 1 uses
                // statuses[0]; without it, request 0 does.
                const size_t i = static_cast<size_t>(n - (holdFirst ? 1 : 0));
                res.status = i < mStatuses.size() ? mStatuses[i] : 200;
                res.set_content("ok", "text/plain");
            });
        });
    }
    // The game's network: these local addresses, the collector at the server, the real HTTP client.
    void Network(std::vector<std::string> addresses, const std::string& prefix = "10.77.") {
        MakeEngine(engine::Json{{"endpoints", {{"collector", server->Url("/tracking")}}},
                                {"tracking", {{"collector_prefix", prefix}, {"collector_timeout_seconds", 0.3}}}});
        // Supplies the local addresses the prefix is matched against, so the result does not
        // depend on the machine running the test.
        engine->SetService<engine::NetworkInfo>(std::make_shared<engine::ScriptedNetworkInfo>(std::move(addresses)));
        engine->SetService<engine::HttpClient>(
            std::make_shared<engine::CurlHttpClient>(engine::HttpPolicy::FromSettings(Settings())));
        Prefs().SetInt(TrackingManager::FirstLaunchKey, 1); // no first-launch report in the way
        manager = engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
        // The collector is chosen by the time tracking is ready. A failed ASSERT in a helper
        // leaves only the helper, so the calling test would still go on.
        ASSERT_TRUE(engine->RunUntil([&] { return manager->IsTrackingReady; }, 30));
    }
    bool PumpUntil(const std::function<bool()>& done) { return kftest::PumpUntil(*engine, done); }
    // Finds the collector among the manager's sinks by its type. Null means that none was created,
    // which is the expected result outside the network or without a prefix.
    LocalAnalytics* Collector() const {
        for (IAnalytic* sink : manager->Analytics)
            if (auto* c = dynamic_cast<LocalAnalytics*>(sink)) return c;
        return nullptr;
    }
    static engine::Json Body(const std::string& text) { return engine::Json::parse(text); }

    // Declared ahead of the server so that it is destroyed after it: members go in reverse order,
    // and the handler reads this vector.
    std::vector<int> mStatuses;
    std::unique_ptr<kftest::LoopbackServer> server;
    TrackingManager* manager = nullptr;
};

TEST_F(CollectorTest, OutsideThePrefixTheServerSeesNothingAndEventsCarryNoCount) {
    Serve({});
    // "110.77.0.1" holds the prefix, but not at its start: a foreign network.
    Network({"192.168.1.5", "110.77.0.1"});
    EXPECT_EQ(Collector(), nullptr);
    manager->TrackEvent("A");
    // Two seconds' worth of frames at sixty a second give an unwanted post the chance to arrive.
    engine->RunFrames(120);
    EXPECT_EQ(server->hits, 0);
    ASSERT_FALSE(cloud->events.empty());
    EXPECT_EQ(cloud->events.back().name, "A");
    // The count belongs to the collector's numbering, so without a collector the cloud event has
    // no such parameter at all.
    EXPECT_EQ(cloud->events.back().Find("eventCount"), nullptr);
}

// The address would match the usual prefix. An empty prefix switches the collector off, although
// as plain text it is the start of every address.
TEST_F(CollectorTest, WithoutAPrefixSettingNoCollectorRuns) {
    Serve({});
    Network({"10.77.0.3"}, "");
    EXPECT_EQ(Collector(), nullptr);
    manager->TrackEvent("A");
    engine->RunFrames(120);
    EXPECT_EQ(server->hits, 0);
}

TEST_F(CollectorTest, CountsEventsFromZeroInBothSinksAndPostsTheWireFormat) {
    Serve({});
    // The first address is foreign and the second matches; one matching address is enough.
    Network({"172.16.0.9", "10.77.0.3"});
    ASSERT_NE(Collector(), nullptr);
    manager->TrackEvent("A");
    manager->TrackEvent("B", ParameterMap{{"level", 3}, {"mode", "story"}, {"t", 1.5f}});
    ASSERT_TRUE(PumpUntil([&] { return server->Bodies().size() == 2; }));

    const engine::Json a = Body(server->Bodies()[0]);
    const engine::Json b = Body(server->Bodies()[1]);
    std::vector<std::string> keys;
    // The JSON object keeps insertion order, so walking b gives the keys in the order they were
    // sent, which is part of the format checked here.
    for (auto it = b.begin(); it != b.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"bundleId", "appVersion", "idfa", "eventName", "params"}));
    EXPECT_EQ(a["eventName"], "A");
    EXPECT_EQ(a["bundleId"], "org.kfight.game");
    EXPECT_EQ(a["idfa"], engine::PlatformServices::GetDeviceId().Get()) << "no advertising id here";
    // The numbering starts at 0 and goes up with each event: A gets 0, B gets 1.
    EXPECT_EQ(a["params"]["eventCount"], 0);
    EXPECT_EQ(b["params"]["eventCount"], 1);
    EXPECT_EQ(b["params"]["level"], 3);
    EXPECT_EQ(b["params"]["mode"], "story");
    // 1.5 is exact in binary, so the float sent equals the double it is compared with.
    EXPECT_EQ(b["params"]["t"], 1.5);

    // The cloud event of the same call carries the same count.
    ASSERT_GE(cloud->events.size(), 2u);
    // This reference is into the cloud's own list, so no event may be tracked while it is in use.
    const auto& cloudB = cloud->events.back();
    EXPECT_EQ(cloudB.name, "B");
    EXPECT_EQ(std::get<int64_t>(cloudB.Find("eventCount")->value), 1);
}

// An empty map leaves the key out instead of sending an empty object. The text comparison also
// fixes the order of the fields.
TEST(CollectorPost, ParamsAreAbsentForAnEmptyMapAndLastOtherwise) {
    const engine::Json empty = LocalAnalytics::BuildPost("pkg", "1.0", "id", {"E", {}});
    EXPECT_FALSE(empty.contains("params"));
    const engine::Json one = LocalAnalytics::BuildPost("pkg", "1.0", "id", {"E", ParameterMap{{"k", "v"}}});
    EXPECT_EQ(engine::DumpJson(one), R"({"bundleId":"pkg","appVersion":"1.0","idfa":"id","eventName":"E","params":{"k":"v"}})");
}

TEST(CollectorPrefix, IsARealPrefix) {
    EXPECT_TRUE(LocalAnalytics::InsideNetwork({"10.77.0.3"}, "10.77."));
    EXPECT_FALSE(LocalAnalytics::InsideNetwork({"110.77.0.3"}, "10.77."));
    EXPECT_FALSE(LocalAnalytics::InsideNetwork({"10.77.0.3"}, ""));
    EXPECT_FALSE(LocalAnalytics::InsideNetwork({}, "10."));
}

// The statuses run nine times 500, one 200, nine times 500, and then the default 200. Event A
// takes requests 1 to 10 and B takes 11 to 20. Without the reset at request 10, the failure of
// request 11 would be the tenth and switch the collector off.
TEST_F(CollectorTest, NineFailuresThenASuccessDeliverTheEventAndResetTheCount) {
    std::vector<int> statuses(9, 500);
    statuses.push_back(200);
    statuses.insert(statuses.end(), 9, 500); // then 200 again
    Serve(statuses);
    Network({"10.77.0.3"});
    manager->TrackEvent("A");
    // The server counts a hit before the client has seen the answer, so the emptied queue is
    // awaited as well.
    ASSERT_TRUE(PumpUntil([&] { return server->hits == 10 && Collector()->currentStack.empty(); }));
    // The count started again: nine more failures are still within the limit.
    manager->TrackEvent("B");
    ASSERT_TRUE(PumpUntil([&] { return server->hits == 20 && Collector()->currentStack.empty(); }));
    EXPECT_TRUE(Collector()->InitSuccess());
    for (const std::string& body : server->Bodies()) EXPECT_NE(body.find("\"eventName\""), std::string::npos);
}

// Two events wait, yet ten requests in all are enough: the limit counts failures in a row, not
// failures per event. Reaching it empties the queue, so B is dropped along with A.
TEST_F(CollectorTest, TenFailuresInARowSwitchItOffAndDropItsQueue) {
    Serve(std::vector<int>(10, 500));
    Network({"10.77.0.3"});
    manager->TrackEvent("A");
    manager->TrackEvent("B");
    LocalAnalytics* collector = Collector();
    ASSERT_TRUE(PumpUntil([&] { return !collector->InitSuccess(); }));
    EXPECT_EQ(server->hits, 10);
    EXPECT_TRUE(collector->currentStack.empty());
    manager->TrackEvent("C");
    // Three seconds of frames at sixty a second show that C starts no request.
    engine->RunFrames(180);
    EXPECT_EQ(server->hits, 10) << "off for the rest of the run";
    EXPECT_EQ(cloud->events.back().name, "C") << "the cloud still gets everything";
}

// The first request is held and ends by the 0.3 second timeout. The event stays queued and goes
// out again, which makes two hits but one recorded body.
TEST_F(CollectorTest, ASilentServerTimesOutAndTheEventIsPostedAgain) {
    Serve({}, true);
    Network({"10.77.0.3"});
    manager->TrackEvent("A");
    ASSERT_TRUE(PumpUntil([&] { return server->Bodies().size() == 1 && Collector()->currentStack.empty(); }));
    EXPECT_EQ(server->hits, 2);
    EXPECT_EQ(Body(server->Bodies()[0])["eventName"], "A");
}

} // namespace
