// The region gate over a scripted locale and reachability; the geolocation service is a cpp-httplib server on
// 127.0.0.1 at an ephemeral port named in the test's endpoints, nothing else is reached.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServicesTestEnv.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Reachability.h"
#include "services/KPlayerFilter.h"
#include "support/CaseNames.h"
#include "support/LoopbackServer.h"

using namespace servicestest;
using engine::eSystemLanguage;

namespace {

using kftest::operator<<;

// The answers the local geolocation server can give: two valid ones, four broken ones, and one
// that never comes.
enum class eGeo { Us, Cn, ServerError, Empty, NotJson, NoKey, Silence };

// One device and what the gate must decide for it. When stays is false, matched is not looked at
// and is left empty.
struct GateCase {
    const char* name;
    eSystemLanguage language;
    std::optional<std::string> region;
    bool regionFails;
    bool online;
    bool address; // "endpoints.geo_ip" set
    eGeo geo;
    bool stays;
    const char* matched; // when it stays
    // Checked apart from the outcome, because a gate that decides correctly but still sends a
    // request it should have skipped is also an error.
    bool asks;           // the service was asked
};

class RegionGate : public ServicesEnv, public ::testing::WithParamInterface<GateCase> {
protected:
    // The order matters. The server starts first because its URL goes into the settings,
    // MakeEngine comes next because it builds a new engine with default doubles, then the services
    // are replaced, and the scene with the gate is loaded last so that the gate finds all of them
    // in place.
    void Boot(const GateCase& c) {
        // The answer is captured by value, so the handler does not depend on the lifetime of the
        // test case reference.
        server = std::make_unique<kftest::LoopbackServer>([geo = c.geo](httplib::Server& s, kftest::LoopbackServer& self) {
            s.Get("/json", [geo, &self](const httplib::Request&, httplib::Response& res) {
                // Counted before the answer is chosen, so a server error or a request that gets no
                // answer still counts as asked.
                ++self.hits;
                switch (geo) {
                case eGeo::Us: res.set_content(R"({"country_code":"US","ip":"203.0.113.9"})", "application/json"); break;
                case eGeo::Cn: res.set_content(R"({"country_code":"CN"})", "application/json"); break;
                case eGeo::ServerError: res.status = 500; break;
                case eGeo::Empty: res.set_content("", "application/json"); break;
                // The text contains CN but cannot be parsed. The gate must treat it as no answer;
                // a plain search through the body would wrongly stop the game.
                case eGeo::NotJson: res.set_content("{country_code: CN", "text/plain"); break;
                // Valid JSON with CN under a different key, so only a gate that reads country_code
                // itself lets this device through.
                case eGeo::NoKey: res.set_content(R"({"country":"CN"})", "application/json"); break;
                case eGeo::Silence: self.Hold(); break;
                }
            });
        });
        // A short time-out keeps the silent case quick: the gate has to give up after 0.3 seconds
        // and go on.
        engine::Json settings{{"region", {{"timeout_seconds", 0.3}}}};
        // Without an address the key is left out of the settings altogether instead of being set
        // to an empty text.
        if (c.address) settings["endpoints"] = {{"geo_ip", server->Url("/json")}};
        MakeEngine(settings);
        // The real HTTP client replaces the double here, so time-outs and failed answers go
        // through actual sockets. Its policy is read from the settings that MakeEngine has just
        // installed.
        engine->SetService<engine::HttpClient>(
            std::make_shared<engine::CurlHttpClient>(engine::HttpPolicy::FromSettings(Settings())));
        auto locale = std::make_shared<engine::ScriptedLocale>();
        locale->language = c.language;
        locale->region = c.region;
        locale->regionFails = c.regionFails;
        engine->SetService<engine::Locale>(locale);
        auto reach = std::make_shared<engine::ScriptedReachability>();
        reach->SetReachable(c.online);
        engine->SetService<engine::Reachability>(reach);
        engine::SceneManager& scenes = engine::SceneManager::I();
        scenes.SetBuildList({"Scenes/Boot", "Scenes/Game"});
        scenes.AddSource("Scenes/Boot", engine::Json::parse(R"({"roots":[{"name":"Gate","components":[{"type":"KPlayerFilter"}]}]})"));
        scenes.AddSource("Scenes/Game", engine::Json::parse(R"({"roots":[{"name":"GameScene"}]})"));
        scenes.LoadScene(0);
        // The pointer does not own the gate, which lives in the boot scene. Once the game scene
        // has replaced that scene, it should no longer be used.
        gate = engine->FindObjectOfType<KPlayerFilter>();
    }
    bool PumpUntil(const std::function<bool()>& done) { return kftest::PumpUntil(*engine, done); }
    bool GameLoaded() const { return engine::SceneManager::I().GetSceneByPath("Scenes/Game") != nullptr; }

    std::unique_ptr<kftest::LoopbackServer> server;
    KPlayerFilter* gate = nullptr;
};

TEST_P(RegionGate, DecidesWhetherTheGameSceneLoads) {
    const GateCase& c = GetParam();
    engine::LogCapture log;
    Boot(c);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return gate->Outcome() != KPlayerFilter::eOutcome::Checking; }));
    if (c.stays) {
        EXPECT_EQ(gate->Outcome(), KPlayerFilter::eOutcome::Stayed);
        EXPECT_EQ(gate->MatchedCheck(), c.matched);
        EXPECT_TRUE(log.Contains(std::string("the ") + c.matched + " check matched"));
        // Ten frames are as many as the other branch allows for the game scene to load, so a load
        // that was merely late would be seen here.
        engine->RunFrames(10);
        EXPECT_FALSE(GameLoaded());
        EXPECT_NE(engine::SceneManager::I().GetSceneByPath("Scenes/Boot"), nullptr) << "the blank boot scene stays";
    } else {
        // Read before more frames run, because the boot scene that holds the gate is about to be
        // replaced.
        EXPECT_EQ(gate->Outcome(), KPlayerFilter::eOutcome::Loaded);
        ASSERT_TRUE(engine->RunUntil([&] { return GameLoaded(); }, 10));
        EXPECT_EQ(engine::SceneManager::I().GetSceneByPath("Scenes/Boot"), nullptr) << "the game scene replaced it";
    }
    // Compared as yes or no, so the number of requests is left open.
    EXPECT_EQ(server->hits > 0, c.asks);
}

// The other inputs in a row are chosen so that only one check can decide. The Chinese rows have
// region US and a US address, so only the language can stop them. The offline row and the row
// without an address would get CN if they asked, so loading the game proves that they did not. A
// missing or failed region read does not end the checks: with no region and a CN address, the
// address check still stops the game.
INSTANTIATE_TEST_SUITE_P(
    Devices, RegionGate,
    ::testing::Values(
        GateCase{"chinese", eSystemLanguage::Chinese, "US", false, true, true, eGeo::Us, true, "language", false},
        GateCase{"chinese_simplified", eSystemLanguage::ChineseSimplified, "US", false, true, true, eGeo::Us, true, "language", false},
        GateCase{"chinese_traditional", eSystemLanguage::ChineseTraditional, "US", false, true, true, eGeo::Us, true, "language", false},
        GateCase{"taiwan_english_us_address", eSystemLanguage::English, "TW", false, true, true, eGeo::Us, false, "", true},
        GateCase{"region_zh", eSystemLanguage::English, "ZH", false, true, true, eGeo::Us, true, "region", false},
        GateCase{"region_cn", eSystemLanguage::English, "CN", false, true, true, eGeo::Us, true, "region", false},
        GateCase{"offline_english_us", eSystemLanguage::English, "US", false, false, true, eGeo::Cn, false, "", false},
        GateCase{"no_address_no_request", eSystemLanguage::English, "US", false, true, false, eGeo::Cn, false, "", false},
        GateCase{"address_in_cn", eSystemLanguage::English, "US", false, true, true, eGeo::Cn, true, "address", true},
        GateCase{"server_error", eSystemLanguage::English, "US", false, true, true, eGeo::ServerError, false, "", true},
        GateCase{"empty_answer", eSystemLanguage::English, "US", false, true, true, eGeo::Empty, false, "", true},
        GateCase{"invalid_json", eSystemLanguage::English, "US", false, true, true, eGeo::NotJson, false, "", true},
        GateCase{"missing_key", eSystemLanguage::English, "US", false, true, true, eGeo::NoKey, false, "", true},
        GateCase{"silent_server_times_out", eSystemLanguage::English, "US", false, true, true, eGeo::Silence, false, "", true},
        GateCase{"failed_region_read_goes_on", eSystemLanguage::English, std::nullopt, true, true, true, eGeo::Us, false, "", true},
        GateCase{"no_region_goes_on", eSystemLanguage::Other, std::nullopt, false, true, true, eGeo::Cn, true, "address", true}),
    kftest::CaseName());

// The value is lower-cased while the entries are already in lower case, so "CN" matches "cn". The
// entry may sit anywhere in the value, as in "xcnx". An empty entry needs its own rule, since
// every string contains the empty string.
TEST(RegionGateMatch, IsContainmentAfterLowerCasing) {
    EXPECT_TRUE(KPlayerFilter::ContainsAny("CN", {"cn"}));
    EXPECT_TRUE(KPlayerFilter::ContainsAny("xcnx", {"cn"}));
    EXPECT_FALSE(KPlayerFilter::ContainsAny("us", {"cn", "zh"}));
    EXPECT_FALSE(KPlayerFilter::ContainsAny("cn", {""})) << "an empty entry matches nothing";
}

} // namespace
