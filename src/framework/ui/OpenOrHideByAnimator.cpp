/*
 * Turns each kind of transition into one call to Run, which starts the coroutine CRPlay on the
 * shared UI host. The Play methods differ only in the state, the wait, the block step on either
 * side of it, and whether the flag may cancel the action. CRPlay is static and works on its own
 * copies, so it needs nothing from the component once started.
 */
#include "framework/ui/OpenOrHideByAnimator.h"

#include "engine/core/Time.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/UIRoutineHost.h"

namespace KFramework {

void OpenOrHideByAnimator::PlayAnimShow(UIAction action, bool canShowBlock) {
    Run(nameAnimShow, durationShow, std::move(action), canShowBlock ? BlockStep::Hide : BlockStep::None, BlockStep::None, false);
}

void OpenOrHideByAnimator::PlayAnimHide(UIAction action, bool canShowBlock) {
    Run(nameAnimHide, durationHide, std::move(action), canShowBlock ? BlockStep::Show : BlockStep::None,
        canShowBlock ? BlockStep::Hide : BlockStep::None, false);
}

// The block argument is ignored: neither step touches the block, whatever the caller passes.
void OpenOrHideByAnimator::PlayAnimDefault(UIAction action, bool) {
    Run(nameAnimDefault, durationDefault, std::move(action), BlockStep::None, BlockStep::None, false);
}

void OpenOrHideByAnimator::PlayAnimCustom(UIAction action, bool canShowBlock) {
    Run(nameAnimCustom, durationCustom, std::move(action), canShowBlock ? BlockStep::Show : BlockStep::None,
        canShowBlock ? BlockStep::Hide : BlockStep::None, true);
}

void OpenOrHideByAnimator::PlayAnim(const std::string& nameAnim, float duration, UIAction action, bool canShowBlock) {
    Run(nameAnim, duration, std::move(action), canShowBlock ? BlockStep::Show : BlockStep::None,
        canShowBlock ? BlockStep::Hide : BlockStep::None, false);
}

void OpenOrHideByAnimator::PlayAnimOtherAnim(const std::string& nameAnim, float duration, UIAction action, bool canShowBlock) {
    Run(nameAnim, duration, std::move(action), canShowBlock ? BlockStep::Show : BlockStep::None,
        canShowBlock ? BlockStep::Hide : BlockStep::None, true);
}

void OpenOrHideByAnimator::Run(const std::string& state, float duration, UIAction action, BlockStep atStart,
                               BlockStep atEnd, bool suppressible) {
    // A null pointer means the action cannot be cancelled; otherwise the routine shares the flag
    // itself, so a change made during the wait still counts.
    UIRoutineHost::I()->StartCoroutine(CRPlay(animatorMenu, state, duration, std::move(action), atStart, atEnd,
                                              suppressible ? mDisableActionCustom.flag : nullptr));
}

void OpenOrHideByAnimator::DoBlock(BlockStep step) {
    if (step == BlockStep::Show) BlockUI::Show();
    else if (step == BlockStep::Hide) BlockUI::Hide();
}

// Parameters are taken by value because the coroutine resumes after the caller's strings and
// references may be gone.
engine::Routine OpenOrHideByAnimator::CRPlay(engine::Ref<engine::Animator> animator, std::string state, float duration,
                                             UIAction action, BlockStep atStart, BlockStep atEnd,
                                             std::shared_ptr<const bool> suppress) {
    DoBlock(atStart);
    // With no animator or an empty state only the switch is skipped: a duration of 0.3 still waits
    // 0.3 s, then acts.
    if (engine::Animator* a = animator.Get(); a && !state.empty()) a->Play(state, true);
    // A paused game waits in real time, so a popup over a paused fight still closes.
    if (engine::Time::TimeScale() != 0.0) co_await engine::WaitSeconds(duration);
    else co_await engine::WaitRealSeconds(duration);
    // Runs before the action, so a block that the action raises, say by starting another
    // transition, is not lowered here.
    DoBlock(atEnd);
    if (action && !(suppress && *suppress)) action();
}

} // namespace KFramework
