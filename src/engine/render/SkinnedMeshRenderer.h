#pragma once
// The renderer of a model's body part. There are no meshes: a part is a shape (capsule body, round head,
// hands and feet) in its material's tint, posed by moving its object. The shadow and off-screen flags are
// kept for the callers that set them; nothing casts shadows here.
#include "engine/render/ShapeRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public ShapeRenderer {
public:
    bool castShadows = true;
    bool receiveShadows = true;
    bool updateWhenOffscreen = false;

    KF_FIELDS_DERIVED(SkinnedMeshRenderer, ShapeRenderer, castShadows, receiveShadows, updateWhenOffscreen)
};

} // namespace engine
