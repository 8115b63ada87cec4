/*
 * Runs a canvas group's show, hide and default transitions as alpha tweens that all go through one
 * private fade step. The entry points kill the running fade, set the input block, then pass on the
 * end alpha and duration. A transition that must lower the block also starts a watcher routine on
 * the shared UI host. A small flag shared by the tween's callbacks and the watcher tells a fade
 * that ended from one that merely vanished.
 */
#include "framework/ui/OpenOrHideByTween.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/UIRoutineHost.h"

namespace KFramework {

namespace {

struct FadeEnd {
    bool ended = false; // completed, or stopped by a later transition
};

// Lowers the block when the fade vanished with its group (no completion, no kill).
// A plain frame loop: g++ 12 destroys a lambda written inside a co_await expression twice, which released
// the captured tween twice.
engine::Routine CRWatchFade(engine::TweenPtr tween, std::shared_ptr<FadeEnd> end) {
    do {
        co_await engine::NextFrame();
    } while (tween->IsActive());
    // Completion has already lowered the block, and after a kill the later transition decides
    // about it, so the watcher acts in neither case.
    if (!end->ended) BlockUI::Hide();
}

} // namespace

void OpenOrHideByTween::PlayAnimShow(UIAction action, bool canShowBlock) {
    if (engine::ui::CanvasGroup* g = canvasHolder.Get()) {
        // The kill runs the old fade's OnKill, which silences its watcher; otherwise that watcher
        // could lower the block raised next.
        engine::Tweens::Kill(g, false);
        if (canShowBlock) BlockUI::Show();
        g->SetAlpha(0.0f);
    } else if (canShowBlock) {
        BlockUI::Show();
    }
    Fade(1.0f, durationShow, std::move(action), canShowBlock);
}

void OpenOrHideByTween::PlayAnimHide(UIAction action, bool canShowBlock) {
    if (engine::ui::CanvasGroup* g = canvasHolder.Get()) engine::Tweens::Kill(g, false);
    if (canShowBlock) BlockUI::Show();
    // The alpha is not reset here, so a hide that interrupts a show at 0.4 fades from 0.4 to 0
    // over the full durationHide.
    Fade(0.0f, durationHide, std::move(action), canShowBlock);
}

void OpenOrHideByTween::PlayAnimDefault(UIAction action, bool) {
    if (engine::ui::CanvasGroup* g = canvasHolder.Get()) engine::Tweens::Kill(g, false);
    BlockUI::Hide();
    Fade(1.0f, durationDefault, std::move(action), false);
}

void OpenOrHideByTween::Fade(float endAlpha, float duration, UIAction action, bool lowerBlockAtEnd) {
    engine::ui::CanvasGroup* g = canvasHolder.Get();
    if (!g) {
        engine::Log::Error("OpenOrHideByTween: no canvasHolder to fade; the transition ends at once");
        if (lowerBlockAtEnd) BlockUI::Hide();
        if (action) action();
        return;
    }
    auto end = std::make_shared<FadeEnd>();
    engine::TweenPtr tween = engine::UiTweens::Fade(*g, endAlpha, duration);
    tween->SetEase(easeType)
        .SetIgnoreTimeScale(true)
        .OnComplete([end, action, lowerBlockAtEnd] {
            // Set before the action runs: the action may raise the block again for another screen,
            // and the watcher must not lower that one.
            end->ended = true;
            if (lowerBlockAtEnd) BlockUI::Hide();
            if (action) action();
        })
        .OnKill([end] { end->ended = true; });
    if (lowerBlockAtEnd) UIRoutineHost::I()->StartCoroutine(CRWatchFade(tween, end));
}

} // namespace KFramework
