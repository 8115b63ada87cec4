/*
 * Registers the text label component and draws it at its object's origin, its height scaled by the
 * object's absolute y scale.
 */
#include "engine/render/WorldText.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/WorldPainter.h"

namespace engine {

KF_REGISTER_COMPONENT(WorldText)

void WorldText::Draw(WorldPainter& painter) {
    const Transform& t = GetTransform();
    float height = characterSize * std::abs(t.LossyScale().y);
    painter.DrawWorldText(t.Position(), text, height, anchor, bold, color, receiveFog);
}

} // namespace engine
