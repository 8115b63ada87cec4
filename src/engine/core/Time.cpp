/*
 * Reads clock values straight from the engine's time state and keeps no copy, so a change there
 * shows at the next call.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

const TimeState& Time::State() { return Engine::I().GetTime(); }
double Time::DeltaTime() { return State().deltaTime; }
double Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::FixedDeltaTime() { return State().fixedDeltaTime; }
double Time::GetTime() { return State().time; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::FixedTime() { return State().fixedTime; }
double Time::TimeScale() { return State().timeScale; }
// Negative scales are stored as 0, so game time can stop but not run backwards.
void Time::SetTimeScale(double scale) { Engine::I().GetTime().timeScale = std::max(0.0, scale); }
int64_t Time::FrameCount() { return State().frameCount; }

} // namespace engine
