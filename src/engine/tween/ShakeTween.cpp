/*
 * Moves a vec3 along a zigzag of random offsets around the value read at the start. Startup rolls
 * the offsets once and Render only interpolates between them, so jumping to a time or repeating a
 * loop retraces the same path.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {

ShakeTween::ShakeTween(Getter getter, Setter setter, const glm::vec3& strength, float duration, int vibrato)
    : mGetter(std::move(getter)), mSetter(std::move(setter)), mStrength(strength), mVibrato(std::max(1, vibrato)) {
    mDuration = std::max(0.0f, duration);
}

void ShakeTween::Startup() {
    if (mGetter) mStart = mGetter();
    // Two segments at least, so even a very short shake has a random point between its zero ends.
    // A vibrato of 10 over 0.5 s gives 5 segments, with fades 0.8, 0.6, 0.4 and 0.2.
    const int count = std::max(2, int(std::ceil(mVibrato * std::max(0.0f, mDuration))));
    Random& rnd = Random::Global();
    mPoints.clear();
    mPoints.push_back(glm::vec3(0.0f));
    for (int i = 1; i < count; ++i) {
        const float fade = 1.0f - float(i) / float(count);
        glm::vec3 p(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f));
        mPoints.push_back(p * mStrength * fade);
    }
    mPoints.push_back(glm::vec3(0.0f));
}

void ShakeTween::Render(double, double newTime, bool) {
    int loop = 0;
    double local = 0.0;
    LoopPosition(newTime, loop, local);
    const float f = EasedFraction(loop, local);
    glm::vec3 offset(0.0f);
    if (mPoints.size() >= 2) {
        const float at = f * float(mPoints.size() - 1);
        // Capped at the last segment, so a fraction of 1 gives k = 1 on the final zero point
        // instead of reading past the end.
        const size_t i = std::min(mPoints.size() - 2, size_t(at));
        const float k = at - float(i);
        offset = mPoints[i] + (mPoints[i + 1] - mPoints[i]) * k;
    }
    if (mSetter) mSetter(mStart + offset);
}

void ShakeTween::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    mGetter = nullptr;
    mSetter = nullptr;
}

} // namespace engine
