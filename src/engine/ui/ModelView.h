#pragma once
// Shows the world renderers of its own subtree (a model under the rect: a part or a hero in a menu cell)
// inside its rect, drawn in UI order with the rest of the canvas. The rect shows `viewHeight` of this
// object's local units from top to bottom, with the local point `center` in the middle; what sticks out is
// cut at the rect. World cameras never draw these renderers.
#include <glm/glm.hpp>

#include "engine/render/Ray.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class ModelView : public Graphic {
public:
    float viewHeight = 2.2f;
    glm::vec2 center{0.0f, 0.0f};
    KF_FIELDS_DERIVED(ModelView, Graphic, viewHeight, center)

    ModelView() { raycastTarget = false; }

    // The ray through a screen point (pixels, origin bottom-left) of the view that draws this rect, for
    // picking what the rect shows.
    Ray ScreenPointToRay(glm::vec2 screen) const;
};

} // namespace engine::ui
