#pragma once
// Base of everything drawn in the world layer under a camera: shapes, placeholder sprites, text labels.
// Drawn before the UI, per camera, by sorting order, then farther first, then hierarchy order; only objects
// on a layer the camera sees.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

namespace engine {

class WorldPainter;

class WorldRenderer : public Component {
public:
    int sortingOrder = 0;
    glm::vec4 color{1.0f};
    bool receiveFog = true;

    KF_FIELDS(WorldRenderer, sortingOrder, color, receiveFog)

    virtual void Draw(WorldPainter& painter) = 0;
};

} // namespace engine
