/*
 * Checks the notification services that record instead of showing anything. FileNotifications
 * appends one JSON object per line for channels and schedules; the tests schedule through it, then
 * parse the file again to compare. Channels have to be initialised before a schedule is accepted,
 * and the file has a size cap with one older part kept beside it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/FileNotifications.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

constexpr int64_t kSecond = 1000000;

// Parses every line by itself, so a record cut in two makes the parse throw and the test fail.
std::vector<Json> Lines(const std::string& text) {
    std::vector<Json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

TEST(NotificationsTest, ChannelsAndSchedulesAreRecordedAsJsonLines) {
    kftest::TempFolder folder;
    FileNotifications notifications(folder / "notifications.jsonl");
    LocalNotification n;
    n.title = "Daily reward ready";
    n.body = "Daily gift has been delivered!";
    n.group = "DailyReward";
    n.deliveryTimeLocalMicros = int64_t(1714561200) * kSecond; // 2024-05-01 11:00:00 local
    n.smallIcon = "ic_notification";
    n.largeIcon = "icon_0";
    EXPECT_EQ(notifications.Schedule(n), nullptr); // not initialised: nothing happens
    EXPECT_FALSE(folder.Exists("notifications.jsonl"));

    NotificationChannel daily{"DailyReward", "Daily Channel", "News feed notifications"};
    notifications.Initialize({daily});
    auto pending = notifications.Schedule(n);
    ASSERT_TRUE(pending);
    pending->reschedule = false;
    EXPECT_EQ(pending->id, 1);
    // The first record is already written, so only the second carries the badge; a badge that was
    // never set is left out of the JSON.
    n.badgeNumber = 3;
    EXPECT_EQ(notifications.Schedule(n)->id, 2);
    {
        LogCapture log;
        n.group = "Nowhere";
        // A group without a channel is refused with a warning and adds no line, which is why the
        // file holds three lines below.
        EXPECT_EQ(notifications.Schedule(n), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    EXPECT_EQ(notifications.Scheduled().size(), 2u);

    auto lines = Lines(folder.Read("notifications.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "channels");
    EXPECT_EQ(lines[0]["channels"][0]["id"], "DailyReward");
    EXPECT_EQ(lines[0]["channels"][0]["importance"], "Default");
    EXPECT_EQ(lines[0]["channels"][0]["enableLights"], false);
    EXPECT_EQ(lines[1]["event"], "schedule");
    EXPECT_EQ(lines[1]["title"], "Daily reward ready");
    EXPECT_EQ(lines[1]["group"], "DailyReward");
    // The value counts local wall-clock time, so it is formatted without a zone shift: 1714561200
    // s reads as 11:00:00 everywhere.
    EXPECT_EQ(lines[1]["deliveryTime"], "2024-05-01T11:00:00");
    EXPECT_EQ(lines[1]["largeIcon"], "icon_0");
    EXPECT_FALSE(lines[1].contains("badgeNumber"));
    EXPECT_EQ(lines[2]["badgeNumber"], 3);
}

TEST(NotificationsTest, TheRecordIsCappedAndKeepsOneOlderPart) {
    kftest::TempFolder folder;
    FileNotifications notifications(folder / "notifications.jsonl", 2000);
    notifications.Initialize({{"Comback", "Default Game Channel", "Generic notifications"}});
    LocalNotification n;
    n.group = "Comback";
    n.title = std::string(100, 't');
    // With a title of 100 characters each, sixty records exceed 6000 bytes, three times the cap,
    // so the file has to be rotated more than once.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(notifications.Schedule(n));
    // The extra 400 bytes leave room for a record that crosses the cap.
    EXPECT_LT(folder.Read("notifications.jsonl").size(), 2000u + 400u);
    EXPECT_LT(folder.Read("notifications.jsonl.1").size(), 2000u + 400u);
    // Each part is whole JSON lines, the newest last.
    const auto lines = Lines(folder.Read("notifications.jsonl"));
    ASSERT_FALSE(lines.empty());
    // Ids keep counting across rotations.
    EXPECT_EQ(lines.back()["id"], 60);
    EXPECT_FALSE(Lines(folder.Read("notifications.jsonl.1")).empty());
}

TEST(NotificationsTest, RecordingDoubleKeepsEverythingInMemory) {
    RecordingNotifications r;
    r.Initialize({{"Comback", "Default Game Channel", "Generic notifications"}});
    LocalNotification n;
    n.group = "Comback";
    ASSERT_TRUE(r.Schedule(n));
    EXPECT_EQ(r.Channels()[0].name, "Default Game Channel");
    EXPECT_EQ(r.Scheduled()[0]->notification.group, "Comback");
    // One microsecond before the epoch belongs to the previous second; rounding towards zero would
    // give 1970-01-01T00:00:00.
    EXPECT_EQ(LocalNotifications::FormatLocalTime(-1), "1969-12-31T23:59:59");
}

} // namespace
