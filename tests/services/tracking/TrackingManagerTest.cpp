/*
 * Runs TrackingManager against a scripted cloud and a scripted attribution service and checks what
 * each receives. Events wait in offlineEventData until IsTrackingReady, then go out in order;
 * ordinary ones reach the cloud, limited ones the attribution service alone. HoldAnswers and
 * ReleaseAll on the cloud control when that happens, and MakeEngine stands for a restart because
 * the preferences survive it. Preferences, the attribution key and a missing installation id must
 * be set up before StartManager, where they take effect. Held values, error texts and custom rules
 * are also tested directly, without the engine fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ServicesTestEnv.h"
#include "engine/core/Log.h"
#include "services/tracking/OfflineEventHandler.h"
#include "services/tracking/TrackingManager.h"
#include "support/CaseNames.h"

using namespace servicestest;
using engine::CloudParameter;

namespace {

using kftest::operator<<;

// Each test starts the manager itself, since many need the cloud held or the preferences filled
// beforehand.
class TrackingTest : public ServicesEnv {
protected:
    // The scene's tracking manager, started (the ready gate then waits for the cloud).
    TrackingManager* StartManager() {
        manager = engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
        // Startup happens in this frame and not in AddComponent, so the stored queue has been read
        // once this returns.
        Frames(1);
        return manager;
    }
    // Gives up after the given number of frames and returns false, so a gate that never opens
    // fails the test instead of hanging it.
    bool RunUntilReady(int frames = 30) {
        return engine->RunUntil([&] { return manager->IsTrackingReady; }, frames);
    }
    // The cloud's events, leaving out its own login.
    std::vector<engine::ScriptedCloudServices::LoggedEvent> CloudEvents() const {
        // Returns copies. Keep the result in a local variable before taking references into it.
        std::vector<engine::ScriptedCloudServices::LoggedEvent> out;
        for (const auto& e : cloud->events)
            if (e.name != engine::CloudNames::EventLogin) out.push_back(e);
        return out;
    }
    std::vector<std::string> CloudNames() const {
        std::vector<std::string> names;
        for (const auto& e : CloudEvents()) names.push_back(e.name);
        return names;
    }
    static std::string Param(const engine::ScriptedCloudServices::LoggedEvent& e, const std::string& name) {
        const CloudParameter* p = e.Find(name);
        if (!p) return "<none>";
        return std::visit(
            [](const auto& v) -> std::string {
                // The choice has to be made at compile time, because std::to_string does not
                // accept a string.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
                else return std::to_string(v);
            },
            p->value);
    }
    // Without this key the attribution service is never started, so tests that read its events
    // call this before StartManager.
    void WithAttribution() { Settings().Set("keys.attribution", "kfdevkey000000000000a"); }

    TrackingManager* manager = nullptr;
};

// ---- the held queue ---------------------------------------------------------------------------------------

TEST_F(TrackingTest, TheFiftyFirstHeldEventDropsTheOldestAndTheRestGoOutInOrderWithTheIdsOfReplay) {
    WithAttribution();
    cloud->HoldAnswers(true);
    StartManager();
    // FIRST_LAUNCH is queued at startup, so 52 events meet a limit of 50 and the two oldest go:
    // FIRST_LAUNCH and E1.
    for (int i = 1; i <= 51; ++i) manager->TrackEvent("E" + std::to_string(i), ParameterMap{{"i", i}});
    ASSERT_EQ(manager->offlineEventData.events.size(), OfflineEventHandler::MAX_EVENT);
    EXPECT_EQ(manager->offlineEventData.events.front().eName, "E2") << "FIRST_LAUNCH and E1 went first";
    EXPECT_TRUE(CloudEvents().empty());

    // The first call lets later requests be answered, the second delivers the answers already
    // waiting; the gate needs both.
    cloud->HoldAnswers(false);
    cloud->ReleaseAll();
    ASSERT_TRUE(RunUntilReady());
    const auto events = CloudEvents();
    ASSERT_EQ(events.size(), 50u);
    // Position 0 holds E2 and position 49 holds E51. The ids are on each event although they were
    // unknown when it was queued, so they are added on sending.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(events[size_t(i)].name, "E" + std::to_string(i + 2));
        EXPECT_EQ(Param(events[size_t(i)], "i"), std::to_string(i + 2));
        EXPECT_EQ(Param(events[size_t(i)], "trk_cloud_id"), "scripted-installation-id");
        EXPECT_EQ(Param(events[size_t(i)], "attribution_id"), attribution->userId);
    }
    EXPECT_TRUE(manager->offlineEventData.events.empty());
    EXPECT_EQ(Prefs().GetString(TrackingManager::OfflineEventKey), "") << "the emptied queue is stored at once";
}

TEST_F(TrackingTest, LimitedEventsAreHeldAndReplayedWithoutTheCommonParameters) {
    WithAttribution();
    cloud->HoldAnswers(true);
    StartManager();
    // Limited events share the queue with ordinary ones and are marked as such, so the replay
    // knows which service to send them to.
    manager->TrackLimitedEvent("trk_ad_view_rewarded");
    manager->TrackLimitedEvent("af_custom", ParameterMap{{"value", 0.5f}});
    EXPECT_TRUE(attribution->calls.empty());
    cloud->HoldAnswers(false);
    cloud->ReleaseAll();
    ASSERT_TRUE(RunUntilReady());
    ASSERT_EQ(attribution->EventNames(), (std::vector<std::string>{"trk_ad_view_rewarded", "af_custom"}));
    // An empty parameter list shows that the ids added to cloud events are not added here.
    EXPECT_TRUE(attribution->calls[0].parameters.empty());
    EXPECT_EQ(attribution->calls[1].parameters, (engine::AttributionParameters{{"value", "0.5"}}));
    EXPECT_EQ(CloudNames(), std::vector<std::string>{"FIRST_LAUNCH"}) << "limited events never reach the cloud";
}

// storedType is the number written beside the value in the queue; it tells the reader how to turn
// the text back.
struct RoundTripCase {
    const char* name;
    TrackingValue value;
    eValueType storedType;
    TrackingValue expected;
};

class HeldValueRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Values are stored as text plus a kind number. The test writes one event to text, reads it back
// and expects both the value and its kind to return.
TEST_P(HeldValueRoundTrip, ComesBackAsItsKind) {
    const RoundTripCase& c = GetParam();
    ParameterMap in{{"v", c.value}};
    OfflineEvent e = OfflineEvent::CreateEvent(true, "X", &in);
    ASSERT_EQ(e.types.size(), 1u);
    EXPECT_EQ(e.types[0], int(c.storedType));
    // Through the stored text, as a restart reads it.
    OfflineEventHandler handler;
    handler.Add(e);
    OfflineEventHandler read;
    std::string error;
    // FromText reports failure through its result and fills the error text, which is printed if
    // the read fails.
    ASSERT_TRUE(OfflineEventHandler::FromText(handler.ToText(), read, &error)) << error;
    // The map is kept: Find points into it.
    const ParameterMap params = read.events.at(0).GetParams();
    const TrackingValue* out = params.Find("v");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(*out, c.expected);
    // The kind is checked beside the value, so a long that came back as an int would be noticed.
    EXPECT_EQ(out->Type(), c.expected.Type());
}

// The long is too large for 32 bits, and the double 0.1 has no exact binary form, so a loss of
// width or digits on the way would show.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HeldValueRoundTrip,
    ::testing::Values(RoundTripCase{"int", 7, eValueType::INT, 7}, RoundTripCase{"float", 0.5f, eValueType::FLOAT, 0.5f},
                      RoundTripCase{"double", 0.1, eValueType::DOUBLE, 0.1},
                      RoundTripCase{"long", int64_t(9000000000000LL), eValueType::LONG, int64_t(9000000000000LL)},
                      RoundTripCase{"decimal", *Decimal::Parse("-12.50"), eValueType::DECIMAL, *Decimal::Parse("-12.50")},
                      RoundTripCase{"text", "EASY", eValueType::STRING, "EASY"}),
    kftest::CaseName());

// pName, types and values are parallel lists: index i of each describes one parameter. A text that
// cannot be read as its kind, or a kind number outside the known ones, keeps the value as text
// instead of losing it.
TEST(HeldValues, AValueThatNoLongerReadsAsItsKindComesBackAsText) {
    OfflineEvent e;
    e.eName = "X";
    e.pName = {"a", "b", "c"};
    e.types = {int(eValueType::INT), int(eValueType::FLOAT), 99};
    e.values = {"seven", "1.5", "kept"};
    const ParameterMap p = e.GetParams();
    EXPECT_EQ(*p.Find("a"), TrackingValue("seven"));
    EXPECT_EQ(*p.Find("b"), TrackingValue(1.5f));
    EXPECT_EQ(*p.Find("c"), TrackingValue("kept")) << "an unknown kind is text";
}

TEST_F(TrackingTest, TheQueueIsStoredOnlyWhenItChangedAndAnEmptyOneAsEmptyText) {
    cloud->HoldAnswers(true);
    StartManager();
    // Stores the queue with FIRST_LAUNCH in it. Tracking A then changes it again, which is why the
    // pause below writes a second time.
    manager->SaveOfflineEvent();
    manager->TrackEvent("A");
    engine->SendApplicationPause(true);
    const std::string stored = Prefs().GetString(TrackingManager::OfflineEventKey);
    EXPECT_NE(stored.find("\"eName\":\"A\""), std::string::npos) << stored;

    // Unchanged: not written again (a marker put there stays).
    Prefs().SetString(TrackingManager::OfflineEventKey, "marker");
    engine->SendApplicationPause(false);
    EXPECT_EQ(Prefs().GetString(TrackingManager::OfflineEventKey), "marker");

    cloud->HoldAnswers(false);
    cloud->ReleaseAll();
    ASSERT_TRUE(RunUntilReady());
    engine->SendApplicationPause(true);
    EXPECT_EQ(Prefs().GetString(TrackingManager::OfflineEventKey), "");
    // Reading alone would also give empty text for a missing key, so this checks that the key was
    // written.
    EXPECT_TRUE(Prefs().HasKey(TrackingManager::OfflineEventKey));
}

// The first run never gets an answer, so both events exist only in the queue when it quits. The
// second run sends them from the preferences and adds no FIRST_LAUNCH of its own.
TEST_F(TrackingTest, HeldEventsSurviveARestartAndQuittingStoresThem) {
    cloud->HoldAnswers(true);
    StartManager();
    manager->TrackEvent("Held", ParameterMap{{"n", 3}});
    engine->SendApplicationQuit();

    // Builds a new engine over the same preferences. Its cloud is a new one as well and answers at
    // once.
    MakeEngine();
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(CloudNames(), (std::vector<std::string>{"FIRST_LAUNCH", "Held"}));
    EXPECT_EQ(Param(CloudEvents()[1], "n"), "3");
}

struct DamagedCase {
    const char* name;
    const char* text;
};

class DamagedQueue : public TrackingTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedQueue, GivesAnEmptyQueueAndAnErrorAndKeepsTheText) {
    // Without this the manager would queue FIRST_LAUNCH, and the queue could not be expected to be
    // empty.
    Prefs().SetInt(TrackingManager::FirstLaunchKey, 1);
    Prefs().SetString(TrackingManager::OfflineEventKey, GetParam().text);
    cloud->HoldAnswers(true);
    // Must exist before the manager starts, because the error is logged while the stored text is
    // read.
    engine::LogCapture log;
    StartManager();
    EXPECT_TRUE(manager->offlineEventData.events.empty());
    EXPECT_TRUE(log.Contains("trkofflineevent")) << "the error names the key";
    // One error for the whole text, not one per event or field.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(Prefs().GetString(TrackingManager::OfflineEventKey), GetParam().text) << "nothing is thrown away";
}

// In turn: text cut off in the middle, valid JSON of the wrong shape, a text where a boolean
// belongs, and two names with only one type and one value, which could not be paired up.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedQueue,
                         ::testing::Values(DamagedCase{"not_json", "{\"events\":[{\"normal\":tr"},
                                           DamagedCase{"not_a_queue", "[1,2,3]"},
                                           DamagedCase{"wrong_type", R"({"events":[{"normal":"yes"}]})"},
                                           DamagedCase{"uneven_arrays",
                                                       R"({"events":[{"normal":true,"eName":"A","pName":["a","b"],"types":[0],"values":["x"]}]})"}),
                         kftest::CaseName());

TEST_F(TrackingTest, AtMostFiftyStoredEventsAreLoaded) {
    OfflineEventHandler many;
    // Fills the list directly to get a stored text longer than the limit. Of S0 to S59 the first
    // ten are dropped on loading, so S10 leads.
    for (int i = 0; i < 60; ++i) many.events.push_back(OfflineEvent::CreateEvent(true, "S" + std::to_string(i), nullptr));
    Prefs().SetInt(TrackingManager::FirstLaunchKey, 1);
    Prefs().SetString(TrackingManager::OfflineEventKey, many.ToText());
    cloud->HoldAnswers(true);
    StartManager();
    ASSERT_EQ(manager->offlineEventData.events.size(), 50u);
    EXPECT_EQ(manager->offlineEventData.events.front().eName, "S10") << "the newest fifty";
}

// Loading puts the stored events ahead of those already in memory, which keeps the order in which
// they happened.
TEST_F(TrackingTest, EventsSentBeforeTheManagerStartedFollowTheStoredOnes) {
    OfflineEventHandler stored;
    stored.AddEvent(true, "FromLastRun", nullptr);
    Prefs().SetInt(TrackingManager::FirstLaunchKey, 1);
    Prefs().SetString(TrackingManager::OfflineEventKey, stored.ToText());
    cloud->HoldAnswers(true);
    manager = engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
    // Tracked before the first frame, so the stored queue has not been read yet. StartManager
    // would run that frame and is therefore not used.
    manager->TrackEvent("BeforeStart");
    Frames(1);
    ASSERT_EQ(manager->offlineEventData.events.size(), 2u);
    EXPECT_EQ(manager->offlineEventData.events[0].eName, "FromLastRun");
    EXPECT_EQ(manager->offlineEventData.events[1].eName, "BeforeStart");
}

// ---- first launch, user properties ------------------------------------------------------------------------

TEST_F(TrackingTest, FirstLaunchIsSentOncePerInstallAndTheUserPropertiesOnce) {
    // The first run sends the event and both properties; the second, over the same preferences,
    // sends none of them.
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(CloudNames(), std::vector<std::string>{"FIRST_LAUNCH"});
    EXPECT_EQ(Param(CloudEvents()[0], "trk_cloud_id"), "scripted-installation-id");
    EXPECT_EQ(cloud->userProperties.size(), 2u);
    EXPECT_EQ(cloud->userProperties[0], (std::pair<std::string, std::string>{"userType", "Free"}));
    EXPECT_EQ(cloud->userProperties[1].first, "newUserVersion");
    // The version text changes with each release, so the test only asks that there is one.
    EXPECT_FALSE(cloud->userProperties[1].second.empty());
    EXPECT_EQ(cloud->userId, engine::PlatformServices::GetDeviceId().Get()) << "the cloud user is the device";

    // A new cloud with empty lists, so whatever appears in it was sent by the second run.
    MakeEngine();
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_TRUE(CloudNames().empty());
    EXPECT_TRUE(cloud->userProperties.empty());
}

TEST_F(TrackingTest, WithoutAnInstallationIdEverythingStaysHeld) {
    // Has to happen before the start, when the manager asks for the id.
    cloud->installationId.reset();
    engine::LogCapture log;
    StartManager();
    // Twenty frames are ample with a cloud that answers at once, so a gate still closed is one
    // that is not going to open.
    Frames(20);
    EXPECT_FALSE(manager->IsTrackingReady);
    // The one event is FIRST_LAUNCH; it is kept rather than sent without its id.
    EXPECT_EQ(manager->offlineEventData.events.size(), 1u);
    EXPECT_TRUE(log.Contains("no installation id"));
}

TEST_F(TrackingTest, AttributionStaysOffWithoutAKey) {
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_FALSE(attribution->Started());
    EXPECT_FALSE(manager->AttributionID.has_value());
    // With attribution off the parameter is left out, not sent empty.
    EXPECT_EQ(Param(CloudEvents()[0], "attribution_id"), "<none>");
    MakeEngine(engine::Json{{"keys", {{"attribution", "kfdevkey000000000000a"}}}, {"ids", {{"package", "org.kfight.test"}}}});
    StartManager();
    // Attribution starts in the manager's first frame and does not wait for the ready gate.
    EXPECT_TRUE(attribution->Started());
    EXPECT_EQ(attribution->startedAppId, "org.kfight.test");
    EXPECT_EQ(manager->AttributionID, attribution->userId);
}

// ---- error texts ------------------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::string message;
    std::vector<std::string> keys;
    size_t firstLength; // in code points
};

class ErrorSplit : public ::testing::TestWithParam<SplitCase> {};

// HandleErrorMessageParam spreads a long text over message, message2 and so on, in pieces of 95
// characters. The test compares the names it adds, in order, and the length of the first piece.
TEST_P(ErrorSplit, CutsIntoWholePiecesOfNinetyFive) {
    const SplitCase& c = GetParam();
    ParameterMap p;
    TrackingManager::HandleErrorMessageParam(p, c.message);
    std::vector<std::string> keys;
    for (const auto& [k, v] : p) keys.push_back(k);
    EXPECT_EQ(keys, c.keys);
    const std::string first = p.Find("message")->Text();
    size_t points = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top two bits and are
    // skipped. The bytes C3 A9 count as one.
    for (unsigned char ch : first) points += (ch & 0xC0) != 0x80;
    EXPECT_EQ(points, c.firstLength);
}

// The first key has no number and the second is message2; there is no message1. For n = 3 this
// gives message, message2, message3.
std::vector<std::string> MessageKeys(int n) {
    std::vector<std::string> keys{"message"};
    for (int i = 2; i <= n; ++i) keys.push_back("message" + std::to_string(i));
    return keys;
}

// std::string's repeating constructor takes a single char, so a character of two bytes needs this
// loop.
std::string Repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// A remainder shorter than 95 is dropped once there is a whole piece: 96 characters give one key,
// and 1000 give ten keys for 950 characters. 3000 would fill 31 pieces but stop at 15 keys. An
// empty message still adds the key, with a text of seven characters.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ErrorSplit,
    ::testing::Values(SplitCase{"empty", "", {"message"}, 7}, SplitCase{"95", std::string(95, 'a'), {"message"}, 95},
                      SplitCase{"96", std::string(96, 'a'), {"message"}, 95},
                      SplitCase{"1000", std::string(1000, 'a'), MessageKeys(10), 95},
                      SplitCase{"3000", std::string(3000, 'a'), MessageKeys(15), 95},
                      // 100 two-byte characters: one piece of 95 characters, never a cut character.
                      SplitCase{"multi_byte", Repeat("\xC3\xA9", 100), {"message"}, 95}),
    kftest::CaseName());

// Piece 10 starts at 9 * 95 = 855 and ends before 950; the last 50 characters are lost. The
// letters repeat every 26, which does not divide 95, so a piece taken from the wrong place would
// not match.
TEST(ErrorSplitText, TheLastOfTenPiecesEndsAtCharacterNineHundredFifty) {
    std::string message;
    for (int i = 0; i < 1000; ++i) message += char('a' + i % 26);
    ParameterMap p;
    TrackingManager::HandleErrorMessageParam(p, message);
    EXPECT_EQ(p.Find("message10")->Text(), message.substr(855, 95));
    EXPECT_EQ(p.Find("message")->Text(), message.substr(0, 95));
}

// ---- custom rules -----------------------------------------------------------------------------------------

struct RuleCase {
    // fires and silent list values of the level parameter; both include the bounds, where the
    // comparisons differ.
    const char* name;
    const char* method;
    const char* values;
    std::vector<int> fires;
    std::vector<int> silent;
};

class NumericRules : public ::testing::TestWithParam<RuleCase> {};

// Build reads the numbers out of the text and must succeed before ProcessEvent is used.
// ProcessEvent is not told the event's name, so choosing the rules for an event is up to the
// caller.
TEST_P(NumericRules, FireOnTheirValues) {
    const RuleCase& c = GetParam();
    CustomRuleEvent rule{"level_end", "level", c.values, c.method, "af_goal"};
    ASSERT_TRUE(rule.Build());
    for (int v : c.fires) EXPECT_EQ(rule.ProcessEvent(ParameterMap{{"level", v}}), "af_goal") << v;
    for (int v : c.silent) EXPECT_EQ(rule.ProcessEvent(ParameterMap{{"level", v}}), std::nullopt) << v;
}

// The two bounds of a range may come in either order: 9;3 means 3 to 9. Inside and outside both
// exclude the bounds, so 3 and 9 fire neither. With several numbers one match is enough: 6 is more
// than 5 and fires for 5;10, and 9 fires for less because it is below 10.
INSTANTIATE_TEST_SUITE_P(Methods, NumericRules,
                         ::testing::Values(RuleCase{"inside", "><", "9;3", {4, 5, 8}, {3, 9, 2, 10}},
                                           RuleCase{"outside", "<>", "9;3", {2, 10}, {3, 4, 9}},
                                           RuleCase{"more_than_one_of", ">", "5;10", {6, 11}, {5, 4}},
                                           RuleCase{"less", "<", "5;10", {9, 4}, {10, 11}},
                                           RuleCase{"at_least", ">=", "5", {5, 6}, {4}},
                                           RuleCase{"at_most", "<=", "5", {5, 4}, {6}}),
                         kftest::CaseName());

// A rule needs an event and an attribution event. Parameter, values and comparison may be empty,
// but values need a known comparison; the numeric ones need numbers, and a range takes two.
// Equality takes texts as they are.
TEST(CustomRules, BuildRefusesWhatCannotBeUsed) {
    struct Case {
        const char* what;
        CustomRuleEvent rule;
        bool usable;
    };
    const Case cases[] = {
        {"no event", {"", "", "", "", "af"}, false},
        {"no attribution event", {"E", "", "", "", ""}, false},
        {"every such event", {"E", "", "", "", "af"}, true},
        {"a present parameter", {"E", "p", "", "", "af"}, true},
        {"values without a comparison", {"E", "p", "1;2", "", "af"}, false},
        {"an unknown comparison", {"E", "p", "1", "=>", "af"}, false},
        {"a number that is not one", {"E", "p", "1;x", ">", "af"}, false},
        {"inside with three numbers", {"E", "p", "1;2;3", "><", "af"}, false},
        {"equal texts", {"E", "p", "a;b", "=", "af"}, true},
    };
    // Copies each case, so Build works on its own rule and not on the constant table.
    for (Case c : cases) EXPECT_EQ(c.rule.Build(), c.usable) << c.what;
}

// Equality is case-sensitive and matches one of the listed texts. A rule without values fires on
// the mere presence of its parameter, whatever its kind.
TEST(CustomRules, EqualComparesTextsAndPresenceNeedsTheParameter) {
    CustomRuleEvent equal{"E", "mode", "a;b", "=", "af_eq"};
    ASSERT_TRUE(equal.Build());
    EXPECT_EQ(equal.ProcessEvent(ParameterMap{{"mode", "b"}}), "af_eq");
    EXPECT_EQ(equal.ProcessEvent(ParameterMap{{"mode", "B"}}), std::nullopt);
    EXPECT_EQ(equal.ProcessEvent(ParameterMap{}), std::nullopt);
    CustomRuleEvent present{"E", "mode", "", "", "af_p"};
    ASSERT_TRUE(present.Build());
    EXPECT_EQ(present.ProcessEvent(ParameterMap{{"mode", 1}}), "af_p");
    EXPECT_EQ(present.ProcessEvent(ParameterMap{}), std::nullopt);
    CustomRuleEvent numeric{"E", "mode", "3", ">", "af_n"};
    ASSERT_TRUE(numeric.Build());
    // A text that is no number makes a numeric rule stay silent; it is not read as 0 and raises no
    // error.
    EXPECT_EQ(numeric.ProcessEvent(ParameterMap{{"mode", "many"}}), std::nullopt) << "no number, no fire";
}

TEST_F(TrackingTest, RemoteRulesSendAttributionEventsAndBadTextLeavesNone) {
    WithAttribution();
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    // Five entries leave two rules: the third has an unknown comparison, the fourth a number as
    // its parameter name and no attribution event, and the last is no object. One bad entry does
    // not cost the others.
    manager->UpdateCustomRuleData(R"([
        {"eventName":"level_end","paramName":"level","paramValue":"3;100","comparisonMethod":"><","attributionEventName":"af_mid"},
        {"eventName":"level_end","attributionEventName":"af_any"},
        {"eventName":"level_end","paramName":"level","paramValue":"1","comparisonMethod":"=>","attributionEventName":"af_bad"},
        {"eventName":"level_end","paramName":7},
        "not a rule"
    ])");
    ASSERT_EQ(manager->attributionCustomEventList["level_end"].size(), 2u);
    // 4 lies between 3 and 100, so both rules fire, in the order of the list.
    manager->TrackEvent("level_end", ParameterMap{{"level", 4}});
    EXPECT_EQ(attribution->EventNames(), (std::vector<std::string>{"af_mid", "af_any"}));
    manager->TrackEvent("other", ParameterMap{{"level", 4}});
    EXPECT_EQ(attribution->EventNames().size(), 2u);

    engine::LogCapture log;
    // Valid JSON but no list. The earlier rules are cleared all the same, so old rules do not stay
    // in force beside a broken update.
    manager->UpdateCustomRuleData("true");
    EXPECT_TRUE(manager->attributionCustomEventList.empty());
    EXPECT_TRUE(log.Contains("not a JSON array"));
    // Puts one rule in place first, so that the empty text below has something to clear.
    manager->UpdateCustomRuleData(R"([{"eventName":"a","attributionEventName":"b"}])");
    manager->UpdateCustomRuleData("");
    EXPECT_TRUE(manager->attributionCustomEventList.empty());
}

// ---- ad events --------------------------------------------------------------------------------------------

struct AdCase {
    // limitedView is null for the ad types whose impression sends nothing to the attribution
    // service.
    const char* name;
    AdsType type;
    const char* request;
    const char* impression;
    const char* limitedView;
    const char* loadFail;
    const char* showFail;
};

class AdNames : public TrackingTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdNames, PerType) {
    const AdCase& c = GetParam();
    WithAttribution();
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    // Removes FIRST_LAUNCH, so the names compared below are those of the ad calls alone.
    cloud->events.clear();
    manager->TrackAdsReady(c.type, ParameterMap{{"location", "x"}});
    manager->TrackAdsView(c.type, std::nullopt);
    // Empty error and message texts are sent as unknown, never as empty parameters.
    manager->TrackAdsDownloadFail(c.type, "", "");
    manager->TrackAdsShowFail(c.type, "E7", "no fill");
    ASSERT_EQ(CloudNames(), (std::vector<std::string>{c.request, c.impression, c.loadFail, c.showFail}));
    EXPECT_EQ(Param(CloudEvents()[0], "location"), "x");
    EXPECT_EQ(Param(CloudEvents()[2], "error"), "unknown");
    EXPECT_EQ(Param(CloudEvents()[2], "message"), "unknown");
    EXPECT_EQ(Param(CloudEvents()[3], "error"), "E7");
    EXPECT_EQ(Param(CloudEvents()[3], "message"), "no fill");
    const std::vector<std::string> limited = attribution->EventNames();
    // Of the four calls only the impression may send a limited event, so the list has one entry or
    // none.
    if (c.limitedView) {
        EXPECT_EQ(limited, std::vector<std::string>{c.limitedView});
    } else {
        EXPECT_TRUE(limited.empty());
    }
}

// Both rewarded types share one limited view name, although their cloud names differ. Apart from
// them only the interstitial has one.
INSTANTIATE_TEST_SUITE_P(
    Types, AdNames,
    ::testing::Values(
        AdCase{"banner", AdsType::Banner, "ADS_BANNER_REQUEST", "ADS_BANNER_IMPRESSION", nullptr, "ADS_BANNER_LOADFAIL",
               "ADS_BANNER_SHOWFAIL"},
        AdCase{"interstitial", AdsType::Interstitial, "ADS_INTERSTITIAL_REQUEST", "ADS_INTERSTITIAL_IMPRESSION",
               "trk_ad_view_interstitial", "ADS_INTERSTITIAL_LOADFAIL", "ADS_INTERSTITIAL_SHOWFAIL"},
        AdCase{"rewarded", AdsType::RewardedVideo, "ADS_REWARD_REQUEST", "ADS_REWARD_IMPRESSION", "trk_ad_view_rewarded",
               "ADS_REWARD_LOADFAIL", "ADS_REWARD_SHOWFAIL"},
        AdCase{"rewarded_interstitial", AdsType::InterstitialRewardedVideo, "ADS_REWARD_INTERSTITIAL_REQUEST",
               "ADS_REWARD_INTERSTITIAL_IMPRESSION", "trk_ad_view_rewarded", "ADS_REWARD_INTERSTITIAL_LOADFAIL",
               "ADS_REWARD_INTERSTITIAL_SHOWFAIL"},
        AdCase{"offerwall", AdsType::OfferWall, "ADS_OFFERWALL_REQUEST", "ADS_OFFERWALL_IMPRESSION", nullptr,
               "ADS_OFFERWALL_LOADFAIL", "ADS_OFFERWALL_SHOWFAIL"},
        AdCase{"app_open", AdsType::AppOpen, "ADS_APPOPEN_REQUEST", "ADS_APPOPEN_IMPRESSION", nullptr,
               "ADS_APPOPEN_LOADFAIL", "ADS_APPOPEN_SHOWFAIL"}),
    kftest::CaseName());

// No rewarded request or impression came before, so there are no parameters to reuse. The click
// still goes to the cloud with the ids alone, and to the attribution service with the ad type.
TEST_F(TrackingTest, ARewardedClickWithNothingCachedStillSendsTheAttributionClick) {
    WithAttribution();
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    cloud->events.clear();
    manager->TrackAdsClick(AdsType::RewardedVideo);
    ASSERT_EQ(CloudNames(), std::vector<std::string>{"ADS_REWARD_CLICK"});
    std::vector<std::string> params;
    // A local copy is needed: looping over CloudEvents()[0].parameters directly would walk a list
    // whose owner is already destroyed.
    const auto events = CloudEvents();
    for (const auto& p : events[0].parameters) params.push_back(p.name);
    EXPECT_EQ(params, (std::vector<std::string>{"attribution_id", "trk_cloud_id"})) << "only the common parameters";
    ASSERT_EQ(attribution->EventNames(), std::vector<std::string>{"af_ad_click"});
    EXPECT_EQ(attribution->calls[0].parameters, (engine::AttributionParameters{{"af_adrev_ad_type", "RewardedVideo"}}));
}

// A rewarded request stores its parameters for the clicks that follow. While they are stored, an
// interstitial click is named ADS_REWARD_INTERSTITIAL_CLICK and carries them too; before that, the
// same call sends ADS_INTERSTITIAL_CLICK.
TEST_F(TrackingTest, ClicksUseTheRewardedCacheAndEveryImpressionClearsIt) {
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    cloud->events.clear();
    manager->TrackAdsClick(AdsType::Interstitial);
    manager->TrackAdsReady(AdsType::RewardedVideo, ParameterMap{{"location", "Popup/WinPopup"}});
    manager->TrackAdsClick(AdsType::Interstitial); // an interstitial for a reward
    manager->TrackAdsClick(AdsType::RewardedVideo);
    // Even a banner's impression clears the stored parameters, so the next rewarded click has no
    // location.
    manager->TrackAdsView(AdsType::Banner, std::nullopt);
    manager->TrackAdsClick(AdsType::RewardedVideo);
    manager->TrackAdsClick(AdsType::OfferWall);
    EXPECT_EQ(CloudNames(), (std::vector<std::string>{"ADS_INTERSTITIAL_CLICK", "ADS_REWARD_REQUEST",
                                                      "ADS_REWARD_INTERSTITIAL_CLICK", "ADS_REWARD_CLICK",
                                                      "ADS_BANNER_IMPRESSION", "ADS_REWARD_CLICK", "ADS_OFFERWALL_CLICK"}));
    const auto events = CloudEvents();
    EXPECT_EQ(Param(events[2], "location"), "Popup/WinPopup");
    EXPECT_EQ(Param(events[3], "location"), "Popup/WinPopup");
    EXPECT_EQ(Param(events[5], "location"), "<none>") << "the impression cleared the cache";
}

TEST_F(TrackingTest, ASkipMergesTheCachedParametersOverItsOwn) {
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    cloud->events.clear();
    // A rewarded impression stores its own parameters, so the skips below find location and type.
    manager->TrackAdsView(AdsType::RewardedVideo, ParameterMap{{"location", "cached"}, {"type", "coins"}});
    manager->TrackAdsRewardSkip(ParameterMap{{"location", "mine"}, {"extra", 1}});
    // The parameters are still there after the first skip: skipping reads them but does not clear
    // them.
    manager->TrackAdsRewardSkip(std::nullopt);
    const auto events = CloudEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].name, "ADS_REWARD_SKIP");
    EXPECT_EQ(Param(events[1], "location"), "cached") << "cached entries win";
    EXPECT_EQ(Param(events[1], "extra"), "1");
    EXPECT_EQ(Param(events[1], "type"), "coins");
    EXPECT_EQ(Param(events[2], "location"), "cached");
}

// Each call sends two events. The value event leaves out an empty network or currency, while the
// sdk event fills in USD for the currency.
TEST_F(TrackingTest, RevenueSendsTheValueEventThenTheSdkRevenueEvent) {
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    // Stores level and mode, which the sdk event reads back later. The level_start it sends is
    // cleared away in the next line.
    manager->CloudLevelStart(7, "story");
    cloud->events.clear();
    manager->TrackAdsRevenue(AdsType::RewardedVideo, 0.0125, "net", "");
    manager->TrackAdsRevenue(AdsType::Banner, 0.5, "", "EUR");
    const auto events = CloudEvents();
    ASSERT_EQ(CloudNames(), (std::vector<std::string>{"ADS_REWARDEDVIDEO_ADVALUE", "ad_revenue_sdk", "ADS_BANNER_ADVALUE",
                                                      "ad_revenue_sdk"}));
    // std::get throws if the value is held as another kind, so this checks the kind as well as the
    // number.
    EXPECT_EQ(std::get<double>(events[0].Find("value")->value), 0.0125) << "a 64-bit float";
    EXPECT_EQ(Param(events[0], "network"), "net");
    EXPECT_EQ(Param(events[0], "currency"), "<none>");
    EXPECT_EQ(Param(events[1], "ad_format"), "rewardedvideo");
    EXPECT_EQ(Param(events[1], "currency"), "USD");
    EXPECT_EQ(Param(events[1], "level"), "7");
    EXPECT_EQ(Param(events[1], "level_mode"), "story");
    EXPECT_EQ(Param(events[2], "network"), "<none>");
    EXPECT_EQ(Param(events[3], "currency"), "EUR");
}

// With no level started, the stored level and mode are missing, and their defaults are sent in
// place of leaving the parameters out.
TEST_F(TrackingTest, RevenueBeforeAnyLevelReportsLevelZeroAndAnUnknownMode) {
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    cloud->events.clear();
    manager->TrackAdsRevenue(AdsType::Interstitial, 1.0, "", "");
    EXPECT_EQ(Param(CloudEvents()[1], "level"), "0");
    EXPECT_EQ(Param(CloudEvents()[1], "level_mode"), "unknown");
}

// ---- standard events --------------------------------------------------------------------------------------

TEST_F(TrackingTest, StandardEventsUseTheServiceNamesAndLevelStartKeepsTheHighestLevel) {
    // Level 5 and then level 3 are started: the highest level stays at 5, while the current level
    // and mode follow the latest start.
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    cloud->events.clear();
    manager->CloudLevelStart(5, "story");
    manager->CloudLevelStart(3, "big_boss");
    EXPECT_EQ(Prefs().GetInt(TrackingManager::MaxLevelKey), 5);
    EXPECT_EQ(Prefs().GetInt(TrackingManager::CurrentLevelKey), 3);
    EXPECT_EQ(Prefs().GetString(TrackingManager::CurrentModeKey), "big_boss");
    // Repeats the name level_mode on purpose, to show whether the argument or the extra map wins.
    const ParameterMap extra{{"level_mode", "override"}, {"difficulty", "EASY"}};
    manager->CloudLevelEnd(3, "story", false, &extra);
    manager->CloudEarnVirtualCurrency("ZENIE", 10, "win");
    manager->CloudTutorialBegin();
    manager->CloudTutorialComplete();
    EXPECT_EQ(CloudNames(), (std::vector<std::string>{"level_start", "level_start", "level_end", "earn_virtual_currency",
                                                      "tutorial_begin", "tutorial_complete"}));
    const auto events = CloudEvents();
    EXPECT_EQ(Param(events[2], "success"), "False");
    EXPECT_EQ(Param(events[2], "level_mode"), "override") << "extras replace equal names";
    EXPECT_EQ(Param(events[2], "difficulty"), "EASY");
    // The currency event carries the stored highest level, 5, not the current level, 3.
    EXPECT_EQ(Param(events[3], "max_level"), "5");
}

TEST_F(TrackingTest, MenuTimeIsAFloatAndTheAttributionSinkSendsTextsInvariantly) {
    WithAttribution();
    StartManager();
    ASSERT_TRUE(RunUntilReady());
    cloud->events.clear();
    manager->TrackMenuActiveTime("Menu/EditHeroMenu", 2.5f, nullptr);
    const auto events = CloudEvents();
    ASSERT_EQ(events.size(), 1u);
    // The cloud keeps floating values as doubles. 2.5 is exact in both widths, so the comparison
    // can be strict.
    EXPECT_EQ(std::get<double>(events[0].Find("time")->value), 2.5);
    // The attribution service takes texts only. Numbers are written with a point and without
    // padding, whatever the kind: 1.25, 12 and 0.1.
    manager->TrackLimitedEvent("af_x", ParameterMap{{"f", 1.25f}, {"l", int64_t(12)}, {"d", 0.1}});
    EXPECT_EQ(attribution->calls.back().parameters,
              (engine::AttributionParameters{{"f", "1.25"}, {"l", "12"}, {"d", "0.1"}}));
}

// No permission can be asked for here, before or after. The request is noted as made and is not
// left pending, so code waiting for its end does not get stuck.
TEST_F(TrackingTest, ThePermissionRequestOnlyRecordsItself) {
    StartManager();
    EXPECT_FALSE(manager->CanRequestATTracking());
    EXPECT_EQ(manager->GetATState(), 0);
    manager->RequestATTracking(1.0f);
    EXPECT_TRUE(manager->HasRequestedATT());
    EXPECT_FALSE(manager->IsRequestingATT());
}

} // namespace
