#pragma once
// Scales an image once, when it starts, so that its sprite covers its rectangle without distortion (never
// smaller than it was), then removes itself unless told to stay.
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace KFramework {

class ImageAutoFit : public engine::Component {
public:
    bool AutoDestroy = true;
    KF_FIELDS(ImageAutoFit, AutoDestroy)

    // The cover factor for a sprite and a box, each width / height; 1 when either is degenerate.
    static float CoverFactor(float spriteAspect, float boxAspect);

protected:
    void Start() override;
};

} // namespace KFramework
