#include "framework/ui/popups/LoadingPopup.h"

#include "data/startup/FlashScreenPopup.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

KF_REGISTER_COMPONENT(KFramework::LoadingPopup)

namespace KFramework {

void LoadingPopup::StopDots() {
    if (engine::ui::Text* t = textDots.Get()) engine::Tweens::Kill(t, false);
}

void LoadingPopup::Init(const OptionalInitParams& initParams) {
    // A popup closed by identifier keeps its dots running; a new opening must not add a second run.
    StopDots();
    if (FlashScreenPopup::isLoading) return;
    BaseUIMenu::Init(initParams);
    eventAnimator.PlayAnimShow(nullptr, true);
    engine::ui::Text* t = textDots.Get();
    if (!t) return;
    t->SetText("");
    engine::Ref<engine::ui::Text> ref(t);
    engine::Tweens::Text(
        t, [ref] { return ref ? ref->text : std::string(); }, [ref](const std::string& s) { if (ref) ref->SetText(s); }, Dots,
        DotsSeconds)
        ->SetEase(engine::Ease::OutCubic)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetIgnoreTimeScale(true);
}

void LoadingPopup::Pop() {
    StopDots();
    BaseUIMenu::Pop();
}

} // namespace KFramework
