#pragma once
// A punch: the value swings out by `punch` and back to where it started, `vibrato` half-swings that fade out
// over the duration. elasticity (0..1) scales the swings past the start in the other direction (0: only
// towards the punch). It always ends exactly at its start value.
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class PunchTween : public Tween {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;

    PunchTween(Getter getter, Setter setter, const glm::vec3& punch, float duration, int vibrato, float elasticity);

    // The offset from the start value at a fraction of the punch (0..1).
    static glm::vec3 Offset(const glm::vec3& punch, float fraction, int vibrato, float elasticity);

    const glm::vec3& StartValue() const { return mStart; }

protected:
    void Startup() override;
    void Render(double prevTime, double newTime, bool fire) override;
    void ReleaseFunctions() override;

private:
    Getter mGetter;
    Setter mSetter;
    glm::vec3 mPunch;
    glm::vec3 mStart{0.0f};
    int mVibrato;
    float mElasticity;
};

} // namespace engine
