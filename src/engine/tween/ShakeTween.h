#pragma once
// A shake: the value jumps between random offsets (up to `strength` per axis) that fade out over the
// duration, `vibrato` times per second, and ends at its start value. The offsets come from the engine's
// seeded generator, so a run with a fixed seed shakes the same way.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class ShakeTween : public Tween {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;

    ShakeTween(Getter getter, Setter setter, const glm::vec3& strength, float duration, int vibrato);

protected:
    void Startup() override;
    void Render(double prevTime, double newTime, bool fire) override;
    void ReleaseFunctions() override;

private:
    Getter mGetter;
    Setter mSetter;
    glm::vec3 mStrength;
    glm::vec3 mStart{0.0f};
    int mVibrato;
    std::vector<glm::vec3> mPoints; // offsets at evenly spaced fractions; the last is zero
};

} // namespace engine
