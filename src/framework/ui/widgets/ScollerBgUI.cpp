/*
 * Each frame adds speed times frame time to the image's UV offset, so the scrolling speed does not
 * depend on the frame rate; without an image nothing happens.
 */
#include "framework/ui/widgets/ScollerBgUI.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::ScollerBgUI)

namespace KFramework {

void ScollerBgUI::Update() {
    engine::ui::RawImage* img = imgBG.Get();
    if (!img) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    engine::ui::Rect r = img->uvRect;
    r.x += x * dt;
    r.y += y * dt;
    img->SetUVRect(r);
}

} // namespace KFramework
