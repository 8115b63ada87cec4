/*
 * Keeps the registered channels and the notifications scheduled on them, and turns both into JSON.
 * Schedule checks a request against the channels given to Initialize, stores a shared record and
 * then passes it to the OnScheduled hook, so a subclass hears of accepted requests alone. Nothing
 * here delivers a notification or takes one off the list.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {
const char* Name(eNotificationImportance v) {
    switch (v) {
    case eNotificationImportance::Low: return "Low";
    case eNotificationImportance::Default: return "Default";
    case eNotificationImportance::High: return "High";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}
const char* Name(eNotificationStyle v) { return v == eNotificationStyle::Popup ? "Popup" : "None"; }
const char* Name(eNotificationVisibility v) {
    switch (v) {
    case eNotificationVisibility::Private: return "Private";
    case eNotificationVisibility::Public: return "Public";
    case eNotificationVisibility::Secret: return "Secret";
    }
    return "?";
}
} // namespace

void LocalNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    // A second call replaces the whole channel list but leaves earlier scheduled notifications in
    // place.
    mChannels = channels;
    mInitialized = true;
}

std::shared_ptr<PendingNotification> LocalNotifications::Schedule(const LocalNotification& notification) {
    if (!mInitialized) return nullptr;
    const bool known = std::any_of(mChannels.begin(), mChannels.end(), [&](const NotificationChannel& c) { return c.id == notification.group; });
    if (!known) {
        Log::Warning("notifications: no channel '", notification.group, "'; nothing scheduled");
        return nullptr;
    }
    auto pending = std::make_shared<PendingNotification>();
    // Rejected requests use up no id: the first accepted notification gets 1, the next 2.
    pending->id = mNextId++;
    pending->notification = notification;
    // The list and the caller share one object, so a change made through the returned pointer also
    // shows in Scheduled().
    mScheduled.push_back(pending);
    OnScheduled(*pending);
    return pending;
}

std::string LocalNotifications::FormatLocalTime(int64_t localMicros) {
    int64_t seconds = localMicros / 1000000;
    // Division truncates toward zero, so a negative time with a fraction must go one second lower:
    // -1500000 gives -1, then -2, which prints as 1969-12-31T23:59:58.
    if (localMicros < 0 && localMicros % 1000000 != 0) --seconds;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm); // the value is already local wall time
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

Json LocalNotifications::ToJson(const NotificationChannel& c) {
    Json j = Json::object();
    j["id"] = c.id;
    j["name"] = c.name;
    j["description"] = c.description;
    j["canShowBadge"] = c.canShowBadge;
    j["enableVibration"] = c.enableVibration;
    j["enableLights"] = c.enableLights;
    j["importance"] = Name(c.importance);
    j["style"] = Name(c.style);
    j["visibility"] = Name(c.visibility);
    return j;
}

Json LocalNotifications::ToJson(const PendingNotification& p) {
    const LocalNotification& n = p.notification;
    Json j = Json::object();
    j["id"] = p.id;
    j["title"] = n.title;
    j["body"] = n.body;
    j["group"] = n.group;
    j["deliveryTime"] = FormatLocalTime(n.deliveryTimeLocalMicros);
    j["smallIcon"] = n.smallIcon;
    j["largeIcon"] = n.largeIcon;
    // The key is left out when no number is set; a set 0 is still written.
    if (n.badgeNumber) j["badgeNumber"] = *n.badgeNumber;
    return j;
}

} // namespace engine
