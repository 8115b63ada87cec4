/*
 * Finds a graphic's RectTransform, which Awake asks for through Ensure, and passes its local
 * rectangle, or a default one, to the overridable DrawRectFor.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

Rect Graphic::DrawRect() const {
    const RectTransform* rt = GetRectTransform();
    return DrawRectFor(rt ? rt->LocalRect() : Rect{});
}

void Graphic::Awake() { RectTransform::Ensure(GetGameObject()); }

} // namespace engine::ui
