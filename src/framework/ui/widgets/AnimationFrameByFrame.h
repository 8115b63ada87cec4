#pragma once
// A flip-book: the image shows arraySprites one after the other, a picture every `speed` game seconds,
// looping or once. Once a non-looping run is over it keeps its last picture; playing again without
// ReturnFrameStart stops at the next frame.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "framework/ui/BaseUIComp.h"

namespace KFramework {

class AnimationFrameByFrame : public BaseUIComp {
public:
    engine::Ref<engine::ui::Image> imgTarget;
    std::vector<std::string> arraySprites;
    float speed = 0.1f;
    bool isLoop = true;
    KF_FIELDS(AnimationFrameByFrame, imgTarget, arraySprites, speed, isLoop)

    double mRunDeltaTime = 0.0;
    int mIndexSprite = 0;

    bool isPlay() const { return mIsPlay; }
    void PlayAnim();
    void PauseAnim() { mIsPlay = false; }
    // Back to picture 0.
    void ReturnFrameStart();

protected:
    void Awake() override;
    void Update() override;

private:
    void Show();
    bool mIsPlay = false;
};

} // namespace KFramework
