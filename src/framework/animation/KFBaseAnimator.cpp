/*
 * Holds the do-nothing bodies that a subclass replaces with real playback; a length of -1 can't be
 * mistaken for a clip of zero seconds.
 */
#include "framework/animation/KFBaseAnimator.h"

namespace KFramework::Anim {

// The interface itself animates nothing.
float KFBaseAnimator::GetAnimDuration(const std::string&) const { return -1.0f; }
void KFBaseAnimator::Play(const std::string&, bool, bool) {}
void KFBaseAnimator::Play(int, bool, bool) {}
void KFBaseAnimator::CrossFade(const std::string&, float, float, float) {}
void KFBaseAnimator::CrossFade(int, float, float, float) {}
void KFBaseAnimator::SetTimeScale(float) {}

} // namespace KFramework::Anim
