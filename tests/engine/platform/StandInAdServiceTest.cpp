// The desktop's stand-in ad service: each setting against the events it produces, the overlay's countdown on
// real time, its CLOSE and body taps, zero revenue, and malformed settings named with their defaults kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StandInAdOverlay.h"
#include "engine/platform/StandInAdService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Runs the service on a real engine and records its callbacks as short strings, so a whole event
// sequence can be compared in one check, order included.
class StandInAdTest : public ::testing::Test {
protected:
    // Takes only the contents of "ads.standin" and wraps them in the outer keys. The test doubles
    // are installed before the service is created, and the listener is set before any load can
    // answer.
    void Make(Json settings, bool headless = true) {
        PlatformServices::InstallTestDoubles(engine, folder / "data");
        auto s = std::make_shared<Settings>(Json{{"ads", {{"standin", std::move(settings)}}}});
        service = std::make_unique<StandInAdService>(s, headless);
        AdMediationListener l;
        l.loaded = [this](AdFormat f, const std::string&) { events.push_back(std::string("loaded ") + AdFormatKey(f)); };
        l.loadFailed = [this](AdFormat, const std::string&, const AdError& e) { events.push_back("load failed " + e.code); };
        l.displayed = [this](AdFormat, const std::string&, const AdInfo&) { events.push_back("displayed"); };
        // The error is optional in this callback, so "-" is recorded when there is none.
        l.displayFailed = [this](AdFormat, const std::string&, const std::optional<AdError>& e, const std::optional<AdInfo>&) {
            events.push_back("display failed " + (e ? e->code : std::string("-")));
        };
        l.hidden = [this](AdFormat, const std::string&) { events.push_back("hidden"); };
        l.clicked = [this](AdFormat, const std::string&) { events.push_back("clicked"); };
        l.rewardReceived = [this](const std::string&) { events.push_back("reward"); };
        // The info is read without a test for its presence, so a revenue event has to carry it.
        // Revenue is noted in whole hundredths: 0.0 from "standin" reads "revenue 0 standin".
        l.revenuePaid = [this](AdFormat, const std::string&, const std::optional<AdInfo>& info) {
            events.push_back("revenue " + std::to_string(static_cast<int>(info->revenue * 100)) + " " + info->networkName);
        };
        service->SetListener(std::move(l));
    }
    // Ticks until the unscaled clock has moved on by s. Scaled time would never get there while a
    // test holds the time scale at 0. The small margin avoids one extra tick when the added frame
    // times land just under the end.
    void Seconds(double s) {
        const double end = Time::UnscaledTime() + s;
        while (Time::UnscaledTime() < end - 1e-9) engine.Tick();
    }

    // Members are destroyed in reverse order, so the engine is still alive when the service goes,
    // and the folder is removed last.
    kftest::TempFolder folder;
    Engine engine;
    std::unique_ptr<StandInAdService> service;
    std::vector<std::string> events;
};

// One run: the contents of "ads.standin", the kind of ad, the player's action and the complete
// list of events in order.
struct Row {
    const char* name;
    Json settings;
    AdFormat format;
    // What the player does: "" nothing, "close@2" CLOSE after 2 s, "tap@1" a tap on the body after 1 s.
    std::string action;
    // Compared as a whole, so an extra, missing or misplaced event fails the row.
    std::vector<std::string> expected;
};

TEST_F(StandInAdTest, EachSettingGivesItsEventSequence) {
    // With the default length of 5 s, "close@2" comes before the reward is earned and "close@6"
    // after it. Both turn auto_close off, as otherwise the ad would have closed itself before the
    // sixth second.
    const std::vector<Row> rows = {
        {"watched to the end", Json::object(), AdFormat::Rewarded, "",
         {"loaded rewarded", "displayed", "revenue 0 standin", "reward", "hidden"}},
        {"closed before the countdown", Json{{"auto_close", false}}, AdFormat::Rewarded, "close@2",
         {"loaded rewarded", "displayed", "revenue 0 standin", "hidden"}},
        {"closed after the countdown", Json{{"auto_close", false}}, AdFormat::Rewarded, "close@6",
         {"loaded rewarded", "displayed", "revenue 0 standin", "reward", "hidden"}},
        {"a tap on the body", Json::object(), AdFormat::Rewarded, "tap@1",
         {"loaded rewarded", "displayed", "revenue 0 standin", "clicked", "reward", "hidden"}},
        {"an interstitial has no reward", Json{{"seconds", 2}}, AdFormat::Interstitial, "",
         {"loaded interstitial", "displayed", "revenue 0 standin", "hidden"}},
        {"load fail", Json{{"load", "fail"}}, AdFormat::Rewarded, "", {"load failed LOAD_FAILED", "display failed NOT_READY"}},
        {"load silent", Json{{"load", "silent"}}, AdFormat::Rewarded, "", {"display failed NOT_READY"}},
        {"fill off", Json{{"fill", {{"rewarded", false}}}}, AdFormat::Rewarded, "", {"load failed NO_FILL", "display failed NOT_READY"}},
        {"fill off for another kind", Json{{"fill", {{"interstitial", false}}}}, AdFormat::AppOpen, "",
         {"loaded appopen", "displayed", "revenue 0 standin", "hidden"}},
        {"show fail", Json{{"show", "fail"}}, AdFormat::Rewarded, "", {"loaded rewarded", "display failed DISPLAY_FAILED"}},
        {"show silent", Json{{"show", "silent"}}, AdFormat::Rewarded, "", {"loaded rewarded"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        events.clear();
        Make(row.settings);
        service->Load(row.format, "unit");
        // 0.9 s and then 0.2 s fall on either side of the one-second load: not ready at 0.9,
        // answered by 1.1.
        Seconds(0.9);
        EXPECT_FALSE(service->IsReady(row.format, "unit")) << "a load answers after a second";
        Seconds(0.2);
        // Called even where the load failed or stayed silent, which is what brings the NOT_READY
        // event in those rows.
        service->Show(row.format, "unit");
        // rfind with position 0 tests whether the text starts with the prefix. An empty action
        // matches neither and the ad is left alone.
        if (row.action.rfind("close@", 0) == 0 || row.action.rfind("tap@", 0) == 0) {
            // The number after the '@' is the delay: "close@2" gives 2.0.
            const double at = std::stod(row.action.substr(row.action.find('@') + 1));
            Seconds(at);
            // The ad must still be up at the moment of the click, or the row would test nothing.
            ASSERT_NE(service->Overlay(), nullptr);
            const bool close = row.action[0] == 'c';
            ASSERT_NE(ui::EventSystem::Current().ClickPath(close ? "StandInAdCanvas/StandInAd/ButtonClose"
                                                                 : "StandInAdCanvas/StandInAd/Body"),
                      nullptr);
        }
        // Longer than the 5 s default, so an ad that closes itself has time to finish. After
        // "tap@1" the total is 7.5 s.
        Seconds(6.5);
        EXPECT_EQ(events, row.expected);
        EXPECT_EQ(service->Overlay(), nullptr) << "no overlay is left behind";
        // The old service goes before the next row makes its own, and a frame runs in between, as
        // each row looks up the same canvas path.
        service.reset();
        engine.RunFrames(1);
    }
}

TEST_F(StandInAdTest, TheOverlayCountsDownOnRealTimeAndSaysWhatItIs) {
    Make(Json{{"auto_close", false}});
    service->Load(AdFormat::Rewarded, "unit");
    Seconds(1.1);
    Time::SetTimeScale(0.0); // the game frozen: the countdown goes on
    service->Show(AdFormat::Rewarded, "unit");
    // 2.95 s of the 5 are left, which is shown rounded up as 3. The extra 0.05 keeps the check off
    // the edge, where a slightly late clock would still show 4.
    Seconds(2.05);
    StandInAdOverlay* overlay = service->Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->textKind->text, "REWARDED");
    EXPECT_EQ(overlay->textCountdown->text, "Reward in 3");
    GameObject* note = ui::EventSystem::FindByPath("StandInAdCanvas/StandInAd/Body/Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetComponent<ui::Text>()->text, "No ad network is contacted");
    // 5.05 s in all, just past the end of the countdown. The overlay pointer is still good because
    // auto_close is off.
    Seconds(3.0);
    EXPECT_EQ(overlay->textCountdown->text, "Reward earned");
    EXPECT_NE(service->Overlay(), nullptr) << "without auto-close the player closes it";
    EXPECT_EQ(Time::TimeScale(), 0.0) << "the overlay changes no time scale";
    // The time scale is static and outlives this test's engine calls, so it is put back for the
    // tests that follow.
    Time::SetTimeScale(1.0);
}

TEST_F(StandInAdTest, AMalformedSettingIsNamedAndItsDefaultUsed) {
    // Four bad values, each wrong in its own way: an unknown word, text for a number, a number for
    // a boolean, and text for a boolean inside fill. Only load_seconds is good.
    Settings settings(Json{{"ads", {{"standin", {{"load", "maybe"}, {"seconds", "five"}, {"auto_close", 1},
                                                 {"fill", {{"banner", "no"}}}, {"load_seconds", 2}}}}}});
    std::vector<std::string> errors;
    const StandInAdSettings s = StandInAdSettings::Read(settings, false, &errors);
    EXPECT_EQ(s.load, StandInAdSettings::Answer::Ok);
    EXPECT_EQ(s.seconds, 5.0);
    // Had the 1 been taken as true this would be true. False is the default for this call, while
    // the fixture's headless services close their ads by themselves.
    EXPECT_FALSE(s.autoClose);
    // A refused fill entry still leaves the format present with its default: ads are available.
    EXPECT_TRUE(s.fill.at(AdFormat::Banner));
    EXPECT_EQ(s.loadSeconds, 2.0) << "the good setting beside them still counts";
    // Stops the test here if the count is wrong, since the lines below index the list. They also
    // fix the order in which the errors are reported.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("ads.standin.load:"), std::string::npos);
    EXPECT_NE(errors[1].find("ads.standin.seconds"), std::string::npos);
    EXPECT_NE(errors[2].find("ads.standin.auto_close"), std::string::npos);
    EXPECT_NE(errors[3].find("ads.standin.fill.banner"), std::string::npos);
    for (const std::string& e : errors) EXPECT_EQ(e.find("maybe"), std::string::npos) << "values are never shown: " << e;
}

TEST_F(StandInAdTest, TheBannerIsALabelledStripWhereThePositionSays) {
    Make(Json::object());
    service->CreateBanner("banner", AdBannerPosition::TopCenter);
    // Showing before the load has answered creates no strip, so ShowBanner is called again once
    // 1.1 s have passed.
    service->ShowBanner("banner");
    EXPECT_EQ(service->BannerStrip(), nullptr) << "nothing to show before the load";
    Seconds(1.1);
    service->ShowBanner("banner");
    GameObject* strip = service->BannerStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ActiveInHierarchy());
    // Halfway across and at the top edge: anchors run from 0 to 1 with y pointing up.
    EXPECT_EQ(strip->GetComponent<ui::RectTransform>()->anchorMin, glm::vec2(0.5f, 1.0f));
    // CreateBanner starts the load without a call to Load, and showing the strip adds no displayed
    // or revenue event.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded banner"}));
    // Hiding deactivates the strip but does not destroy it, so the pointer can still be read.
    service->HideBanner("banner");
    EXPECT_FALSE(strip->ActiveInHierarchy());
}

} // namespace
