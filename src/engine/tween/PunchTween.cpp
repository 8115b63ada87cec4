/*
 * Renders a punch as a start value, read once in Startup, plus an offset computed afresh from the
 * eased loop position, so rounding doesn't build up from frame to frame.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PunchTween::PunchTween(Getter getter, Setter setter, const glm::vec3& punch, float duration, int vibrato, float elasticity)
    : mGetter(std::move(getter)), mSetter(std::move(setter)), mPunch(punch), mVibrato(std::max(1, vibrato)),
      mElasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    mDuration = std::max(0.0f, duration);
}

glm::vec3 PunchTween::Offset(const glm::vec3& punch, float fraction, int vibrato, float elasticity) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    if (f >= 1.0f) return glm::vec3(0.0f);
    // With vibrato 4, fraction 0.125 is the first peak: 1 * 0.875 of the punch. Fraction 0.375 is
    // the first swing back, which at elasticity 0.5 gives -0.5 * 0.625 = -0.3125.
    float swing = std::sin(std::numbers::pi_v<float> * float(std::max(1, vibrato)) * f);
    if (swing < 0.0f) swing *= std::clamp(elasticity, 0.0f, 1.0f);
    return punch * (swing * (1.0f - f));
}

void PunchTween::Startup() {
    if (mGetter) mStart = mGetter();
}

void PunchTween::Render(double, double newTime, bool) {
    int loop = 0;
    double local = 0.0;
    LoopPosition(newTime, loop, local);
    const float f = EasedFraction(loop, local);
    if (mSetter) mSetter(mStart + Offset(mPunch, f, mVibrato, mElasticity));
}

void PunchTween::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    mGetter = nullptr;
    mSetter = nullptr;
}

} // namespace engine
