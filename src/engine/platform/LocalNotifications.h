#pragma once
// Local notifications: channels registered once, then notifications scheduled for a local delivery time.
// There is no notification system on the desktop: FileNotifications records everything as JSON lines in
// "notifications.jsonl" in the data folder; RecordingNotifications keeps it in memory for tests. Scheduling
// before Initialize, or on a group that names no channel, schedules nothing and gives null.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

enum class eNotificationImportance { Low = 0, Default = 1, High = 2 };
enum class eNotificationStyle { None = 0, Popup = 1 };
enum class eNotificationVisibility { Private = 0, Public = 1, Secret = 2 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool canShowBadge = true;
    bool enableVibration = true;
    bool enableLights = false;
    eNotificationImportance importance = eNotificationImportance::Default;
    eNotificationStyle style = eNotificationStyle::Popup;
    eNotificationVisibility visibility = eNotificationVisibility::Public;
};

struct LocalNotification {
    std::string title;
    std::string body;
    std::string group; // the channel id
    int64_t deliveryTimeLocalMicros = 0; // local wall time, as engine::Clock::LocalNowMicros counts it
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int> badgeNumber;
};

struct PendingNotification {
    int id = 0;
    LocalNotification notification;
    bool reschedule = false;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void Initialize(const std::vector<NotificationChannel>& channels);
    bool IsInitialized() const { return mInitialized; }
    const std::vector<NotificationChannel>& Channels() const { return mChannels; }

    std::shared_ptr<PendingNotification> Schedule(const LocalNotification& notification);
    const std::vector<std::shared_ptr<PendingNotification>>& Scheduled() const { return mScheduled; }

    // "2024-05-01T11:00:00" for a local time in microseconds.
    static std::string FormatLocalTime(int64_t localMicros);
    static Json ToJson(const NotificationChannel& channel);
    static Json ToJson(const PendingNotification& pending);

protected:
    virtual void OnScheduled(const PendingNotification&) {}

private:
    bool mInitialized = false;
    int mNextId = 1;
    std::vector<NotificationChannel> mChannels;
    std::vector<std::shared_ptr<PendingNotification>> mScheduled;
};

// The test double.
class RecordingNotifications : public LocalNotifications {};

} // namespace engine
