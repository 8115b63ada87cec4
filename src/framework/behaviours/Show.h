#pragma once
// Turns about its own up axis at 50 degrees per second of game time (showcase models).
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace KFramework {

class Show : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 50.0f;

protected:
    void Update() override;
};

} // namespace KFramework
