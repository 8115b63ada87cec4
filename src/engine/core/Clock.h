#pragma once
// The wall clock. Tests inject a fixed or stepping source; the default reads the system clock.
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

struct WallTime {
    int64_t unixMicros = 0;        // UTC, microseconds since 1970-01-01
    int32_t localOffsetSeconds = 0; // local zone's offset from UTC at that moment
};

class Clock {
public:
    static WallTime Now();
    static int64_t UtcNowMicros() { return Now().unixMicros; }
    static int64_t LocalNowMicros() {
        WallTime t = Now();
        return t.unixMicros + int64_t(t.localOffsetSeconds) * 1000000;
    }
    static int32_t LocalOffsetSeconds() { return Now().localOffsetSeconds; }

    // Replaces the source (nullptr restores the system clock).
    static void SetSource(std::function<WallTime()> source);
    // Convenience for tests: a fixed time that only moves when told.
    static void SetFixed(int64_t unixMicros, int32_t localOffsetSeconds = 0);
    static void Advance(int64_t micros);
    static void Reset() { SetSource(nullptr); }
};

} // namespace engine
