/*
 * At Start the sprite's width / height is compared with the rectangle's, and the object's local
 * scale is multiplied by the resulting factor. When something needed is absent, the scale stays
 * and a warning is logged.
 */
#include "framework/ui/widgets/ImageAutoFit.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

KF_REGISTER_COMPONENT(KFramework::ImageAutoFit)

namespace KFramework {

// Divides the larger aspect by the smaller, so the result is at least 1: a sprite of 2 in a box of
// 1 gives 2, and so does a sprite of 1 in a box of 2.
float ImageAutoFit::CoverFactor(float spriteAspect, float boxAspect) {
    if (!(spriteAspect > 0.0f) || !(boxAspect > 0.0f) || !std::isfinite(spriteAspect) || !std::isfinite(boxAspect)) return 1.0f;
    return spriteAspect <= boxAspect ? boxAspect / spriteAspect : spriteAspect / boxAspect;
}

void ImageAutoFit::Start() {
    const auto* image = GetGameObject()->GetComponent<engine::ui::Image>();
    const auto* rect = engine::ui::RectTransform::Of(GetGameObject());
    const auto spriteSize = image ? image->SpriteSize() : std::nullopt;
    // Both heights are divisors below, so they are tested here; a zero width is left to
    // CoverFactor, which answers 1.
    if (!image || !rect || !spriteSize || spriteSize->y <= 0.0f || rect->Height() <= 0.0f) {
        engine::Log::Warning("ImageAutoFit on '", Name(), "': no sprite size or rectangle to fit; left as it is");
    } else {
        const float factor = CoverFactor(spriteSize->x / spriteSize->y, rect->Width() / rect->Height());
        GetTransform().SetLocalScale(GetTransform().LocalScale() * factor);
    }
    // Removes only this component, also after a warning; the image object stays.
    if (AutoDestroy) engine::Engine::I().Destroy(this);
}

} // namespace KFramework
