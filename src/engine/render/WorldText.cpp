#include "engine/render/WorldText.h"

#include "engine/render/WorldPainter.h"

namespace engine {

void WorldText::Draw(WorldPainter& painter) {
    const Transform& t = GetTransform();
    float height = characterSize * std::abs(t.LossyScale().y);
    painter.DrawWorldText(t.Position(), text, height, anchor, bold, color, receiveFog);
}

} // namespace engine
