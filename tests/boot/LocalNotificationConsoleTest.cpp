/*
 * Pins the clock, lets the notification console start, and checks what it has handed to the
 * notification service. A test sets the local time first, then creates the console and ticks one
 * frame; starting registers the channels and schedules two reminders, so later checks look at the
 * last entry or at the growth of the list. Pause, quit and direct calls on the console then add
 * further entries. Most tests read a recording service, while one writes through the file-backed
 * service and reads the resulting text back.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <set>

#include "StartupTestEnv.h"
#include "boot/LocalNotificationConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FileNotifications.h"
#include "engine/platform/LocalNotifications.h"

using namespace startuptest;

namespace {

// The console keeps static state behind I(), so the fixture clears it both before and after the
// engine's life. Otherwise a console from one test could still be found by the next.
class LocalNotificationTest : public ::testing::Test {
protected:
    // The engine has to exist before the test doubles are installed, because they are installed
    // into it. The two table-driven tests also call this by hand to get a fresh service with an
    // empty schedule for each case.
    void SetUp() override {
        LocalNotificationConsole::ResetForTests();
        engine = std::make_unique<engine::Engine>();
        engine::PlatformServices::InstallTestDoubles(*engine, folder.Path());
    }
    // The engine goes first, so its objects are gone before the static state is cleared. Resetting
    // the clock keeps a pinned time from leaking into the next test, which also means that
    // SetLocalClock must come after a manual TearDown and SetUp.
    void TearDown() override {
        engine.reset();
        LocalNotificationConsole::ResetForTests();
        engine::Clock::Reset();
    }

    // Creates the console and runs the frame in which it starts.
    LocalNotificationConsole* StartConsole() {
        auto* console = engine::GameObject::Create("LocalNotificationConsole")->AddComponent<LocalNotificationConsole>();
        engine->Tick();
        return console;
    }
    // Looks the service up again on each call, so after a manual SetUp it reads the list of the
    // new engine. The entries are in the order of scheduling, which is why back() is the latest
    // one.
    const std::vector<std::shared_ptr<engine::PendingNotification>>& Scheduled() {
        return engine::PlatformServices::GetNotifications().Scheduled();
    }
    // Delivery times are stored as microseconds of local time. Turning them into text such as
    // 2024-05-01T11:00:00 lets a test compare readable values and shows a wrong day or hour at
    // once in a failure.
    static std::string When(const engine::PendingNotification& p) {
        return engine::LocalNotifications::FormatLocalTime(p.notification.deliveryTimeLocalMicros);
    }

    // Declared before the engine so that it is destroyed after it: the test doubles were given
    // this path. It is also kept when a test calls TearDown and SetUp by hand, so only the engine
    // is renewed.
    TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(LocalNotificationTest, StartRegistersTheSixChannelsInOrder) {
    SetLocalClock(2024, 5, 1, 10, 30);
    StartConsole();
    const auto& channels = engine::PlatformServices::GetNotifications().Channels();
    // Each row holds id, name and description in that order. The rows are compared by index, so a
    // change in the order of registration fails the test even when the same six channels exist.
    const std::vector<std::array<std::string, 3>> expected{
        {"Comback", "Default Game Channel", "Generic notifications"},
        {"DailyReward", "Daily Channel", "News feed notifications"},
        {"FreeSpin", "FreeSpin Channel", "Reminder notifications"},
        {"Boss", "Boss Channel", "Reminder notifications"},
        {"Reminder9AM", "Reminder Channel 9AM", "Reminder notifications"},
        {"Reminder7PM", "Reminder Channel 7PM", "Reminder notifications"},
    };
    // Stops the test on a different count, since the loop below indexes the channels by the size
    // of the expected list.
    ASSERT_EQ(channels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(channels[i].id, expected[i][0]);
        EXPECT_EQ(channels[i].name, expected[i][1]);
        EXPECT_EQ(channels[i].description, expected[i][2]);
        EXPECT_TRUE(channels[i].canShowBadge);
        EXPECT_TRUE(channels[i].enableVibration);
        EXPECT_FALSE(channels[i].enableLights);
        EXPECT_EQ(channels[i].importance, engine::eNotificationImportance::Default);
        EXPECT_EQ(channels[i].style, engine::eNotificationStyle::Popup);
        EXPECT_EQ(channels[i].visibility, engine::eNotificationVisibility::Public);
    }
}

TEST_F(LocalNotificationTest, StartSchedulesBothRemindersByTheHourOfTheDay) {
    // The day is chosen by comparing whole hours: up to and including the reminder's hour it stays
    // today, afterwards it moves to tomorrow. At 12:00 the hour 12 is past 11 but not past 17, so
    // the first reminder goes to May 2 and the second stays on May 1.
    struct Case {
        int hour, minute;
        const char* at11;
        const char* at17;
    };
    const Case cases[] = {
        {10, 30, "2024-05-01T11:00:00", "2024-05-01T17:00:00"},
        {12, 0, "2024-05-02T11:00:00", "2024-05-01T17:00:00"},
        {11, 30, "2024-05-01T11:00:00", "2024-05-01T17:00:00"}, // within the hour: still today
        {17, 59, "2024-05-02T11:00:00", "2024-05-01T17:00:00"},
        {18, 0, "2024-05-02T11:00:00", "2024-05-02T17:00:00"},
        {0, 0, "2024-05-01T11:00:00", "2024-05-01T17:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // Each case needs its own engine, or the reminders of earlier cases would still be in the
        // list and the count of two would fail. The framework's own TearDown later cleans up after
        // the last case.
        TearDown();
        SetUp();
        SetLocalClock(2024, 5, 1, c.hour, c.minute);
        // Capturing has to begin before the console starts, because the reminder line is logged
        // during that first frame.
        engine::LogCapture log;
        StartConsole();
        ASSERT_EQ(Scheduled().size(), 2u);
        const auto& first = *Scheduled()[0];
        const auto& second = *Scheduled()[1];
        EXPECT_EQ(first.notification.group, "Reminder9AM");
        EXPECT_EQ(When(first), c.at11);
        EXPECT_EQ(second.notification.group, "Reminder7PM");
        EXPECT_EQ(When(second), c.at17);
        for (const auto* p : {&first, &second}) {
            EXPECT_EQ(p->notification.title, "Wow! You're here!");
            // The text is picked from two candidates on each send, so one reminder may carry
            // either. BothReminderTextsComeUp checks that neither is left out.
            const std::set<std::string> bodies{"Have you seen the Mini-Boss? Come and beat it",
                                               "New challenges are waiting for you! Play now"};
            EXPECT_TRUE(bodies.count(p->notification.body)) << p->notification.body;
            EXPECT_EQ(p->notification.smallIcon, "ic_notification");
            EXPECT_EQ(p->notification.largeIcon, "icon_0");
            EXPECT_FALSE(p->notification.badgeNumber.has_value());
            EXPECT_FALSE(p->reschedule);
        }
        // The debug line prints the time in the invariant form.
        const std::string at11 = c.at11;
        // Rebuilds the expected log text from the ISO form by position: 2024-05-01T11:00:00 gives
        // 05, 01, 2024 and 11:00:00, joined to 05/01/2024 11:00:00.
        const std::string invariant = at11.substr(5, 2) + "/" + at11.substr(8, 2) + "/" + at11.substr(0, 4) + " " +
                                      at11.substr(11);
        EXPECT_TRUE(log.Contains("SendReminder " + invariant));
    }
}

TEST_F(LocalNotificationTest, BothReminderTextsComeUp) {
    SetLocalClock(2024, 5, 1, 9, 0);
    auto* console = StartConsole();
    // With the two reminders from the start this makes 42 picks. If both texts are equally likely,
    // the chance of seeing just one of them is 2 in 2^42, so the test can rely on chance without
    // fixing a seed.
    for (int i = 0; i < 40; ++i) console->SendReminder(11, 0, 0, "Reminder9AM");
    std::set<std::string> bodies;
    for (const auto& p : Scheduled()) bodies.insert(p->notification.body);
    EXPECT_EQ(bodies.size(), 2u);
}

TEST_F(LocalNotificationTest, GoingToTheBackgroundOrQuittingSchedulesAComeback) {
    struct Case {
        int hour, minute;
        const char* expected;
    };
    // Before 18:00 the comeback is due three hours after leaving, with the minutes kept: 15:20
    // gives 18:20 and 17:59 gives 20:59. At 18:00 and 23:59 the leaving time no longer matters and
    // both give 10:00 the next day.
    const Case cases[] = {
        {15, 20, "2024-05-01T18:20:00"},
        {17, 59, "2024-05-01T20:59:00"},
        {0, 30, "2024-05-01T03:30:00"},
        // From 18:00 on it waits for the next morning instead of arriving at the moment of leaving.
        {18, 0, "2024-05-02T10:00:00"},
        {23, 59, "2024-05-02T10:00:00"},
    };
    for (const Case& c : cases) {
        for (bool quit : {false, true}) {
            SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + (quit ? " quit" : " pause"));
            TearDown();
            SetUp();
            SetLocalClock(2024, 5, 1, 9, 0);
            StartConsole();
            // The start has already scheduled its reminders, so the test counts from here. The
            // clock is moved only after that, which makes the hour of leaving independent of the
            // hour of starting.
            const size_t before = Scheduled().size();
            SetLocalClock(2024, 5, 1, c.hour, c.minute);
            if (quit) engine->SendApplicationQuit();
            else engine->SendApplicationPause(true);
            // Exactly one more entry is expected, so leaving must not schedule the comeback twice
            // or repeat the reminders.
            ASSERT_EQ(Scheduled().size(), before + 1);
            const auto& p = *Scheduled().back();
            EXPECT_EQ(p.notification.group, "Comback");
            EXPECT_EQ(When(p), c.expected);
            // Title and body belong together, so they are tested as pairs. Checking them
            // separately would let a boss title with the text about new parts pass.
            const bool knownText = (p.notification.title == "Beat Boss" &&
                                    p.notification.body == "Let's continue the fight against the Big Boss") ||
                                   (p.notification.title == "Be stronger!" &&
                                    p.notification.body == "New parts are waiting for you! Let's get it");
            EXPECT_TRUE(knownText) << p.notification.title;
        }
    }
}

TEST_F(LocalNotificationTest, ResumingSchedulesNothing) {
    SetLocalClock(2024, 5, 1, 9, 0);
    StartConsole();
    const size_t before = Scheduled().size();
    // These are the messages with the opposite flag to leaving: pause ends and focus returns. The
    // console must tell them from a real pause, or each return to the game would add a comeback.
    engine->SendApplicationPause(false);
    engine->SendApplicationFocus(true);
    EXPECT_EQ(Scheduled().size(), before);
}

TEST_F(LocalNotificationTest, DailyRewardComesADayAfterTheClaim) {
    SetLocalClock(2024, 5, 1, 9, 0);
    StartConsole();
    // The start must have made the console reachable through I(), the way other code gets at it;
    // the next line would otherwise dereference null.
    ASSERT_NE(LocalNotificationConsole::I(), nullptr);
    LocalNotificationConsole::I()->SendDailyReward();
    const auto& p = *Scheduled().back();
    EXPECT_EQ(p.notification.group, "DailyReward");
    EXPECT_EQ(p.notification.title, "Daily reward ready");
    EXPECT_EQ(p.notification.body, "Daily gift has been delivered!");
    EXPECT_EQ(When(p), "2024-05-02T09:00:00");
}

TEST_F(LocalNotificationTest, SendNotificationFillsEveryFieldAndDefaultsTheGroup) {
    SetLocalClock(2024, 5, 1, 9, 0);
    auto* console = StartConsole();
    // The number is built as UTC but handed over as a local time, and the check below expects the
    // very same value. SendNotification therefore must not shift it by a time zone offset.
    const int64_t at = UtcMicros(2024, 5, 3, 8, 15);
    console->SendNotification("T", "B", at, 4, true, "");
    // This refers to the notification itself, not to its slot in the list. The shared pointer in
    // the list keeps it in place even if the list grows with the second send.
    const auto& p = *Scheduled().back();
    EXPECT_EQ(p.notification.group, "Comback");
    EXPECT_EQ(p.notification.title, "T");
    EXPECT_EQ(p.notification.body, "B");
    EXPECT_EQ(p.notification.deliveryTimeLocalMicros, at);
    EXPECT_EQ(p.notification.badgeNumber, 4);
    EXPECT_TRUE(p.reschedule);
    // The icon names are fixed whatever the caller passes.
    console->SendNotification("T", "B", at, std::nullopt, false, "DailyReward", "other", "other");
    EXPECT_EQ(Scheduled().back()->notification.smallIcon, "ic_notification");
    EXPECT_EQ(Scheduled().back()->notification.largeIcon, "icon_0");
}

TEST_F(LocalNotificationTest, TheTestHookRemindsAtTheNextMinute) {
    // One minute before midnight is the hard case for a next-minute reminder: minute, hour and day
    // must all roll over, from 23:59 on May 1 to 00:00 on May 2.
    SetLocalClock(2024, 5, 1, 23, 59);
    auto* console = StartConsole();
    console->SendReminder();
    const auto& p = *Scheduled().back();
    EXPECT_EQ(p.notification.group, "Reminder9AM");
    EXPECT_EQ(When(p), "2024-05-02T00:00:00");
}

TEST_F(LocalNotificationTest, WithoutAWorkingServiceNothingIsSentAndNothingFails) {
    SetLocalClock(2024, 5, 1, 9, 0);
    engine::RecordingNotifications uninitialised; // never initialised: it schedules nothing
    // No frame is run after this, unlike in StartConsole, so the manager assigned by hand below is
    // the one both sends meet.
    auto* console = engine::GameObject::Create("Console")->AddComponent<LocalNotificationConsole>();
    console->manager = &uninitialised;
    console->SendDailyReward();
    console->SendComeback();
    EXPECT_TRUE(uninitialised.Scheduled().empty());
}

TEST_F(LocalNotificationTest, DesktopStandInWritesEveryNotificationToTheDataFolder) {
    SetLocalClock(2024, 5, 1, 15, 20);
    const std::string path = folder.Path() + "/notifications.jsonl";
    auto file = std::make_shared<engine::FileNotifications>(path);
    // Replaces the recording service before the console starts, so the channels and both start
    // reminders also go to the file.
    engine->SetService<engine::LocalNotifications>(file);
    engine::LogCapture log;
    StartConsole();
    engine->SendApplicationPause(true);
    std::ifstream in(path);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the file into a string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"event\":\"channels\""), std::string::npos);
    EXPECT_NE(text.find("\"group\":\"Reminder9AM\""), std::string::npos);
    EXPECT_NE(text.find("\"group\":\"Reminder7PM\""), std::string::npos);
    // The pause came at 15:20, so the comeback is due three hours later. The log check below
    // expects the same time together with its channel.
    EXPECT_NE(text.find("2024-05-01T18:20:00"), std::string::npos);
    EXPECT_TRUE(log.Contains("notification scheduled on 'Comback' for 2024-05-01T18:20:00"));
}

} // namespace
