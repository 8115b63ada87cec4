#pragma once
// Moves a UI rectangle on phones with a screen notch of the other mobile platform; nothing to do here.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace KFramework {

class CheckPosOnIphone : public engine::Component {
public:
    float plusPosY = 0.0f;
    engine::Ref<engine::GameObject> rectTransform;
    KF_FIELDS(CheckPosOnIphone, plusPosY, rectTransform)
};

} // namespace KFramework
