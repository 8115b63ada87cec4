/*
 * Schedules the game's local notifications: two reminders at start, a call-back when the app
 * pauses or quits, and a message a day after a daily reward is claimed. Each path works out a
 * delivery time in microseconds of local wall time and hands it to SendNotification, which does
 * nothing when Manager finds no service. Start registers the channels before it schedules the
 * reminders. The delivery times depend only on the clock value passed in, so they can be checked
 * with fixed numbers.
 */
#include "boot/LocalNotificationConsole.h"

#include <cstdio>
#include <ctime>

#include "economy/DailyRewardManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlatformServices.h"
#include "framework/ExtensionMethods/IListExtensions.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(LocalNotificationConsole::ResetForTests)

namespace {
// Times are counted in microseconds. A day is 86,400,000,000 of them, more than 32 bits can hold,
// so the sums must stay in int64_t.
constexpr int64_t kSecond = 1'000'000;
constexpr int64_t kHour = 3600 * kSecond;
constexpr int64_t kDay = 24 * kHour;

// Rounds down where C++ division rounds towards zero: FloorDiv(-1, 10) is -1, not 0, while
// FloorDiv(-10, 10) needs no correction and is -1 too. This keeps DayStart and HourOfDay right for
// times before the epoch: one hour before it is hour 23 of the previous day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int64_t DayStart(int64_t localMicros) { return FloorDiv(localMicros, kDay) * kDay; }
int HourOfDay(int64_t localMicros) { return static_cast<int>((localMicros - DayStart(localMicros)) / kHour); }

std::vector<engine::NotificationChannel> Channels() {
    // Gives the channels one shared set of badge, vibration and display settings; only the id and
    // the texts differ.
    auto channel = [](const char* id, const char* name, const char* description) {
        engine::NotificationChannel c;
        c.id = id;
        c.name = name;
        c.description = description;
        c.canShowBadge = true;
        c.enableVibration = true;
        c.enableLights = false;
        c.importance = engine::eNotificationImportance::Default;
        c.style = engine::eNotificationStyle::Popup;
        c.visibility = engine::eNotificationVisibility::Public;
        return c;
    };
    return {
        channel("Comback", "Default Game Channel", "Generic notifications"),
        channel("DailyReward", "Daily Channel", "News feed notifications"),
        channel("FreeSpin", "FreeSpin Channel", "Reminder notifications"),
        channel("Boss", "Boss Channel", "Reminder notifications"),
        channel("Reminder9AM", "Reminder Channel 9AM", "Reminder notifications"),
        channel("Reminder7PM", "Reminder Channel 7PM", "Reminder notifications"),
    };
}
} // namespace

void LocalNotificationConsole::Awake() {
    sInstance.Reset(this);
    engine::Ref<LocalNotificationConsole> self(this);
    mDailyClaimListener = DailyRewardManager::EventDailyRewardClaimed.Add([self] { if (self) self->SendDailyReward(); });
    _pushComebackInfo = {
        {"Beat Boss", "Let's continue the fight against the Big Boss", ""},
        {"Be stronger!", "New parts are waiting for you! Let's get it", ""},
    };
}

void LocalNotificationConsole::OnDestroy() {
    DailyRewardManager::EventDailyRewardClaimed.Remove(mDailyClaimListener);
    // Cleared only if it still points here, so that destroying an old console does not drop a
    // newer one that took over in its own Awake.
    if (sInstance.Get() == this) sInstance.Reset();
}

engine::LocalNotifications* LocalNotificationConsole::Manager() {
    // Looked up on first use and then kept. With no current engine it stays null, and the next
    // call tries again.
    if (!manager && engine::Engine::Current()) manager = &engine::PlatformServices::GetNotifications();
    return manager;
}

void LocalNotificationConsole::Start() {
    // The channels must be known to the service before the reminders below name them.
    if (engine::LocalNotifications* m = Manager()) m->Initialize(Channels());
    SendReminder(11, 0, 0, ChannelReminder9AM);
    SendReminder(17, 0, 0, ChannelReminder7PM);
}

void LocalNotificationConsole::OnApplicationPause(bool paused) {
    if (paused) SendComeback();
}

void LocalNotificationConsole::OnApplicationQuit() { SendComeback(); }

// Compares whole hours only. For 11:00, a call at 10:59 gives today at 11:00, and a call at 12:00
// gives tomorrow at 11:00.
int64_t LocalNotificationConsole::ReminderDeliveryTime(int64_t nowLocalMicros, int hour, int minute, int second) {
    int64_t date = DayStart(nowLocalMicros);
    // Within the given hour the reminder stays today, even when its minute has passed.
    if (HourOfDay(nowLocalMicros) > hour) date += kDay;
    return date + hour * kHour + minute * 60 * kSecond + second * kSecond;
}

int64_t LocalNotificationConsole::ComebackDeliveryTime(int64_t nowLocalMicros) {
    // Hour 17 counts in full: 17:59 gives 20:59 the same day, while 18:00 already goes to the next
    // day at ComebackMorningHour.
    if (HourOfDay(nowLocalMicros) <= 17) return nowLocalMicros + 3 * kHour;
    // A call-back in the night helps nobody: wait for the next morning.
    return DayStart(nowLocalMicros) + kDay + ComebackMorningHour * kHour;
}

std::string LocalNotificationConsole::FormatInvariant(int64_t localMicros) {
    // Drops the part below a second, rounding down. The value of kDay, for example, prints as
    // 01/02/1970 00:00:00.
    const std::time_t t = static_cast<std::time_t>(FloorDiv(localMicros, kSecond));
    std::tm tm{};
    gmtime_r(&t, &tm); // the value is already local wall time
    char buf[32];
    std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &tm);
    return buf;
}

void LocalNotificationConsole::SendReminder(int hour, int minute, int second, const std::string& channel) {
    const int64_t delivery = ReminderDeliveryTime(engine::Clock::LocalNowMicros(), hour, minute, second);
    static const std::vector<std::string> bodies{"Have you seen the Mini-Boss? Come and beat it",
                                                 "New challenges are waiting for you! Play now"};
    const std::string& body = KFramework::ExtensionMethods::IListExtensions::RandomItem(bodies);
    engine::Log::Info("SendReminder ", FormatInvariant(delivery));
    SendNotification("Wow! You're here!", body, delivery, std::nullopt, false, channel);
}

void LocalNotificationConsole::SendReminder() {
    const int64_t now = engine::Clock::LocalNowMicros();
    // The next full minute, always later than now: 10:15:30 gives 10:16, and exactly 10:16:00
    // gives 10:17. At 23:59:30 it is midnight, so hour and minute are both 0; ReminderDeliveryTime
    // then sees hour 23 > 0 and moves to the next day, which is the midnight meant.
    const int64_t nextMinute = FloorDiv(now, 60 * kSecond) * 60 * kSecond + 60 * kSecond;
    const int64_t inDay = nextMinute - DayStart(nextMinute);
    const int hour = static_cast<int>(inDay / kHour);
    const int minute = static_cast<int>((inDay % kHour) / (60 * kSecond));
    SendReminder(hour, minute, 0, ChannelReminder9AM);
}

void LocalNotificationConsole::SendComeback() {
    // With no texts there is nothing to draw from, so RandomItem is not called on an empty list.
    if (_pushComebackInfo.empty()) return;
    const PushComebackInfo& info = KFramework::ExtensionMethods::IListExtensions::RandomItem(_pushComebackInfo);
    const int64_t delivery = ComebackDeliveryTime(engine::Clock::LocalNowMicros());
    engine::Log::Info("Time: ", FormatInvariant(delivery));
    SendNotification(info.title, info.description, delivery, std::nullopt, false, ChannelComeback);
}

void LocalNotificationConsole::SendDailyReward() {
    // Counts 24 hours from the claim, not from midnight: a claim at 20:15 is announced at 20:15
    // the next day.
    const int64_t delivery = engine::Clock::LocalNowMicros() + kDay;
    SendNotification("Daily reward ready", "Daily gift has been delivered!", delivery, std::nullopt, false,
                     ChannelDailyReward);
}

void LocalNotificationConsole::SendNotification(const std::string& title, const std::string& body,
                                                int64_t deliveryTimeLocalMicros, std::optional<int> badgeNumber,
                                                bool reschedule, const std::string& channel,
                                                const std::string& /*smallIcon*/, const std::string& /*largeIcon*/) {
    engine::LocalNotifications* m = Manager();
    if (!m) return; // no notification service on this device
    engine::LocalNotification n;
    n.title = title;
    n.body = body;
    // An empty channel name falls back to the comeback channel, so the notification always has a
    // group.
    n.group = channel.empty() ? ChannelComeback : channel;
    n.deliveryTimeLocalMicros = deliveryTimeLocalMicros;
    n.smallIcon = SmallIcon;
    n.largeIcon = LargeIcon;
    if (badgeNumber) n.badgeNumber = badgeNumber;
    auto pending = m->Schedule(n);
    // An empty result means there is no pending entry to set the reschedule flag on, so the log
    // line below appears only for a notification that was scheduled.
    if (!pending) return;
    pending->reschedule = reschedule;
    engine::Log::Info("notification scheduled on '", n.group, "' for ",
                      engine::LocalNotifications::FormatLocalTime(deliveryTimeLocalMicros), ": ", title);
}

KF_REGISTER_COMPONENT(LocalNotificationConsole)
