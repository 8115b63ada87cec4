#include "framework/ui/BaseAnimationOpenOrHide.h"

namespace KFramework {

// A screen without a transition of its own ends at once and leaves its action and the block alone.
void BaseAnimationOpenOrHide::PlayAnimShow(UIAction, bool) {}
void BaseAnimationOpenOrHide::PlayAnimHide(UIAction, bool) {}
void BaseAnimationOpenOrHide::PlayAnimDefault(UIAction, bool) {}
void BaseAnimationOpenOrHide::PlayAnimCustom(UIAction, bool) {}

} // namespace KFramework
