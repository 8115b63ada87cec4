#pragma once
// Keeps an arrow at a fixed height above a moving target: each frame its world position becomes (its own x,
// the target's world height + the offset, its own depth). The offset is 0.47 x its own world height when
// it is created.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace KFramework {

class UpdatePosIndicatorArrow : public engine::Component {
public:
    static constexpr float OffsetFactor = 0.47f;

    // May be null: the arrow then stays where it is.
    engine::Ref<engine::GameObject> Target;
    float mBackupPosY = 0.0f;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace KFramework
