#pragma once
// Spins about its own forward axis in real time, so it keeps turning while the game is paused (loading
// wheels).
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace KFramework {

class AutoRotate : public engine::Component {
public:
    float Speed = 1.0f;
    int Direction = -1;
    KF_FIELDS(AutoRotate, Speed, Direction)

protected:
    void Update() override;
};

} // namespace KFramework
