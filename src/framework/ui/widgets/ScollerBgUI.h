#pragma once
// Scrolls a raw image's texture by (x, y) texture units per game second; the window keeps its size.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/BaseUIComp.h"

namespace KFramework {

class ScollerBgUI : public BaseUIComp {
public:
    engine::Ref<engine::ui::RawImage> imgBG;
    float x = 0.0f;
    float y = 0.0f;
    KF_FIELDS(ScollerBgUI, imgBG, x, y)

protected:
    void Update() override;
};

} // namespace KFramework
