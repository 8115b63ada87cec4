/*
 * Steps an image through a list of sprites on the game clock. PlayAnim sets the due time, Update
 * advances the index once that time is reached, and Show puts the picture up. Pausing keeps the
 * index, so playing again goes on from there.
 */
#include "framework/ui/widgets/AnimationFrameByFrame.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::AnimationFrameByFrame)

namespace KFramework {

void AnimationFrameByFrame::Awake() { ReturnFrameStart(); }

void AnimationFrameByFrame::ReturnFrameStart() {
    mIndexSprite = 0;
    Show();
}

void AnimationFrameByFrame::PlayAnim() {
    mIsPlay = true;
    // Due immediately: the next Update moves on from the current picture without waiting a step.
    mRunDeltaTime = engine::Time::GetTime();
}

void AnimationFrameByFrame::Show() {
    engine::ui::Image* img = imgTarget.Get();
    if (!img || mIndexSprite < 0 || mIndexSprite >= static_cast<int>(arraySprites.size())) return;
    img->SetSprite(arraySprites[static_cast<size_t>(mIndexSprite)]);
}

void AnimationFrameByFrame::Update() {
    const double now = engine::Time::GetTime();
    // Within 1e-6 s counts as reached: summed frame times land a hair short of the step.
    if (!mIsPlay || now + 1e-6 < mRunDeltaTime || arraySprites.empty()) return;
    ++mIndexSprite;
    if (mIndexSprite >= static_cast<int>(arraySprites.size())) {
        if (!isLoop) {
            // The index stays one past the end, 3 for three pictures, and Show is skipped, so the
            // last picture remains.
            mIsPlay = false;
            return;
        }
        mIndexSprite = 0;
    }
    Show();
    // Counted from now rather than from the old due time, so a long frame advances one picture and
    // does not catch up.
    mRunDeltaTime = now + speed;
}

} // namespace KFramework
