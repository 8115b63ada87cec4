#pragma once
// A screen's open and close transition: a plain record embedded in the screen (eventAnimator and the like)
// whose settings come from the template. Every operation returns at once; the action (may be empty) runs
// when the transition ends. canShowBlock lets the transition put up or lower the input block (BlockUI).
// The base transition does nothing and never calls its action.
#include "framework/ui/InitParams.h"

namespace KFramework {

class BaseAnimationOpenOrHide {
public:
    virtual ~BaseAnimationOpenOrHide() = default;

    virtual void PlayAnimShow(UIAction action, bool canShowBlock);
    virtual void PlayAnimHide(UIAction action, bool canShowBlock);
    virtual void PlayAnimDefault(UIAction action, bool canShowBlock);
    virtual void PlayAnimCustom(UIAction action, bool canShowBlock);
};

} // namespace KFramework
