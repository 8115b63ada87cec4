/*
 * Moves the object by an offset and back to the position saved in Awake. Jumps add up until the
 * next enable undoes them.
 */
#include "framework/behaviours/Teleport.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/WorldRenderer.h"

namespace KFramework {

// Replaces any startPos given by the asset.
void Teleport::Awake() { startPos = GetTransform().Position(); }

void Teleport::OnEnable() { GetTransform().SetPosition(startPos); }

void Teleport::CustomTeleport() {
    std::vector<engine::WorldRenderer*> shown;
    // Only renderers that are showing are recorded, so those already off stay off after the jump.
    for (engine::WorldRenderer* r : GetGameObject()->GetComponentsInChildren<engine::WorldRenderer>())
        if (r->IsActiveAndEnabled()) {
            r->SetEnabled(false);
            shown.push_back(r);
        }
    GetTransform().Translate(Range);
    for (engine::WorldRenderer* r : shown) r->SetEnabled(true);
}

} // namespace KFramework

KF_REGISTER_COMPONENT(KFramework::Teleport)
