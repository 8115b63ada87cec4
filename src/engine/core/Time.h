#pragma once
// Game time and real time of the running engine. Game time advances by the real delta times the time scale;
// real time by the real delta (clamped to MaximumDeltaTime).
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;            // game seconds since the engine started
    double unscaledTime = 0.0;    // real seconds since the engine started
    double deltaTime = 0.0;       // game delta of this frame (fixed delta inside FixedUpdate)
    double unscaledDeltaTime = 0.0;
    double frameDeltaTime = 0.0;  // the frame's game delta, kept while FixedUpdate overrides deltaTime
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;       // game time consumed by fixed steps
    double fixedAccumulator = 0.0;
    double timeScale = 1.0;
    double maximumDeltaTime = 1.0 / 3.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    bool inFrame = false;         // inside Tick; between frames waits count from the frame just ended
};

class Time {
public:
    static double DeltaTime();
    static double UnscaledDeltaTime();
    static double FixedDeltaTime();
    static double GetTime();
    static double UnscaledTime();
    static double FixedTime();
    static double TimeScale();
    static void SetTimeScale(double scale);
    static int64_t FrameCount();
    static const TimeState& State();
};

} // namespace engine
