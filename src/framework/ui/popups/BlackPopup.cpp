/*
 * Fades one image between clear and opaque, switching its touch catching as each direction starts.
 * Both directions share FadeTo, which kills the previous fade without completing it, so the
 * callback of an interrupted fade does not run.
 */
#include "framework/ui/popups/BlackPopup.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

KF_REGISTER_COMPONENT(KFramework::BlackPopup)

namespace KFramework {

void BlackPopup::Awake() {
    if (engine::ui::Image* img = imgBlack.Get()) {
        img->SetAlpha(0.0f);
        img->SetRaycastTarget(false);
    }
}

void BlackPopup::ShowBlackUI(UIAction action) {
    if (engine::ui::Image* img = imgBlack.Get()) img->SetRaycastTarget(true);
    FadeTo(1.0f, std::move(action));
}

void BlackPopup::HideBlackUI(UIAction action) {
    if (engine::ui::Image* img = imgBlack.Get()) img->SetRaycastTarget(false);
    // The fade can outlast the popup, so the callback holds a Ref and pops only if the popup still
    // exists; the action does not depend on it.
    engine::Ref<BlackPopup> self(this);
    FadeTo(0.0f, [self, action] {
        if (self) self->Pop();
        if (action) action();
    });
}

void BlackPopup::FadeTo(float alpha, UIAction done) {
    engine::ui::Image* img = imgBlack.Get();
    if (!img) {
        engine::Log::Error("BlackPopup '", Name(), "': no imgBlack to fade");
        // With nothing to fade the callback runs at once, so a caller waiting on it still goes on.
        if (done) done();
        return;
    }
    engine::Tweens::Kill(img, false);
    engine::UiTweens::Fade(*img, alpha, duration)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([done] {
            if (done) done();
        });
}

} // namespace KFramework
