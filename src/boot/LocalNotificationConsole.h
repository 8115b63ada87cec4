#pragma once
// Schedules the game's local notifications: two daily reminders at every start, a comeback notification
// each time the game goes to the background or quits, and a daily-reward notification a day after a claim.
// Times are the device's local wall time (engine::Clock). The notifications go to the platform's
// notification service (on the desktop a file in the data folder); each scheduled one is also logged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace engine {
class LocalNotifications;
}

struct PushComebackInfo {
    std::string title;
    std::string description;
    std::string icon; // not read
    KF_FIELDS(PushComebackInfo, title, description, icon)
};

class LocalNotificationConsole : public engine::Component {
public:
    static constexpr const char* SmallIcon = "ic_notification";
    static constexpr const char* LargeIcon = "icon_0";
    static constexpr const char* ChannelComeback = "Comback";
    static constexpr const char* ChannelDailyReward = "DailyReward";
    static constexpr const char* ChannelReminder9AM = "Reminder9AM";
    static constexpr const char* ChannelReminder7PM = "Reminder7PM";

    // The console of the running game, stored when its object is created.
    static LocalNotificationConsole* I() { return sInstance.Get(); }
    static void ResetForTests() { sInstance.Reset(); }

    // The platform's notification service; the running engine's one when left unset.
    engine::LocalNotifications* manager = nullptr;
    std::vector<PushComebackInfo> _pushComebackInfo;

    // Builds and schedules one notification; an empty channel goes to "Comback". The icon names are fixed.
    void SendNotification(const std::string& title, const std::string& body, int64_t deliveryTimeLocalMicros,
                          std::optional<int> badgeNumber, bool reschedule, const std::string& channel,
                          const std::string& smallIcon = SmallIcon, const std::string& largeIcon = LargeIcon);
    // A reminder at that time of day: today, or tomorrow once the current local hour is past the given hour.
    void SendReminder(int hour, int minute, int second, const std::string& channel);
    // A reminder at the start of the next minute on "Reminder9AM" (a hook for trying notifications out).
    void SendReminder();
    void SendComeback();
    void SendDailyReward();
    // Nothing to ask on this platform.
    void ShowIosNotificationRequest() {}

    // The delivery time of a comeback notification for a departure at that local time: three hours later,
    // or, from 18:00 on, the next morning at ComebackMorningHour rather than in the night.
    static int64_t ComebackDeliveryTime(int64_t nowLocalMicros);
    static constexpr int ComebackMorningHour = 10;
    // The reminder's delivery time for "now" (both local).
    static int64_t ReminderDeliveryTime(int64_t nowLocalMicros, int hour, int minute, int second);
    // "MM/dd/yyyy HH:mm:ss", as the debug lines print times.
    static std::string FormatInvariant(int64_t localMicros);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    int mDailyClaimListener = 0; // the daily popup's claims schedule the next day's reminder
    engine::LocalNotifications* Manager();

    inline static engine::Ref<LocalNotificationConsole> sInstance;
};
