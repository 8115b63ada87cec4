#include "framework/ui/popups/LoadingPopup.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/ui/StartupScreen.h"

KF_REGISTER_COMPONENT(KFramework::LoadingPopup)

namespace KFramework {

void LoadingPopup::StopDots() {
    if (engine::ui::Text* t = textDots.Get()) engine::Tweens::Kill(t, false);
}

void LoadingPopup::Init(const OptionalInitParams& initParams) {
    // A popup closed by identifier keeps its dots running; a new opening must not add a second run.
    StopDots();
    if (StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    eventAnimator.PlayAnimShow(nullptr, true);
    engine::ui::Text* t = textDots.Get();
    if (!t) return;
    t->SetText("");
    engine::UiTweens::Text(*t, Dots, DotsSeconds)
        ->SetEase(engine::Ease::OutCubic)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetIgnoreTimeScale(true);
}

void LoadingPopup::Pop() {
    StopDots();
    BaseUIMenu::Pop();
}

} // namespace KFramework
