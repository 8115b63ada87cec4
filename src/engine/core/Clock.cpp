/*
 * Answers every time query from one shared state behind a mutex. A fixed time wins over an
 * injected source, and the system clock is used when neither is set.
 */
#include "engine/core/Clock.h"

#include <ctime>
#include <mutex>

namespace engine {

namespace {
struct ClockState {
    std::mutex mutex;
    std::function<WallTime()> source;
    bool fixed = false;
    WallTime fixedTime;
};
ClockState& ClockSlot() {
    static ClockState s;
    return s;
}

WallTime SystemNow() {
    using namespace std::chrono;
    WallTime t;
    t.unixMicros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(t.unixMicros / 1000000);
    std::tm local{};
    localtime_r(&secs, &local);
    // The offset is that of the moment just read, so it follows daylight saving.
    t.localOffsetSeconds = static_cast<int32_t>(local.tm_gmtoff);
    return t;
}
} // namespace

WallTime Clock::Now() {
    ClockState& s = ClockSlot();
    std::lock_guard lock(s.mutex);
    if (s.fixed) return s.fixedTime;
    // The source runs with the mutex held, so it must not call back into Clock, which would lock
    // it twice.
    if (s.source) return s.source();
    return SystemNow();
}

void Clock::SetSource(std::function<WallTime()> source) {
    ClockState& s = ClockSlot();
    std::lock_guard lock(s.mutex);
    // Needed because a fixed time would otherwise hide the new source.
    s.fixed = false;
    s.source = std::move(source);
}

void Clock::SetFixed(int64_t unixMicros, int32_t localOffsetSeconds) {
    ClockState& s = ClockSlot();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.fixedTime = {unixMicros, localOffsetSeconds};
}

void Clock::Advance(int64_t micros) {
    ClockState& s = ClockSlot();
    std::lock_guard lock(s.mutex);
    // Has a visible effect only while the time is fixed.
    s.fixedTime.unixMicros += micros;
}

} // namespace engine
