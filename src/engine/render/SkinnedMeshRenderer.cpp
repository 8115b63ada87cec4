/*
 * Registers the component; its drawing is inherited from ShapeRenderer.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

KF_REGISTER_COMPONENT(SkinnedMeshRenderer)

} // namespace engine
