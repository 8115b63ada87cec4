#include "framework/ui/popups/HelpPopup.h"

#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"

KF_REGISTER_COMPONENT(KFramework::HelpPopup)

namespace KFramework {

void HelpPopup::Awake() {
    engine::Ref<HelpPopup> self(this);
    if (buttonBack) buttonBack->onClick.AddListener([self] { self->OnBack(); });
}

void HelpPopup::Init(const OptionalInitParams& initParams) {
    if (StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    eventAnimator.PlayAnimShow(nullptr, true);
    // Element 0 as given, even an empty name: the push reports a screen that does not exist.
    std::optional<std::string> back;
    if (initParams && !initParams->empty()) back = InitParam::String(*initParams, 0);
    mNameBackMenu = back ? *back : DefaultBackMenu;
}

void HelpPopup::OnBack() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<HelpPopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            if (!self) return;
            const std::string back = self->mNameBackMenu;
            // The pause popup is told it comes back from help.
            if (back == DefaultBackMenu) CanvasManager::Push(back, InitParams{false});
            else CanvasManager::Push(back);
            if (self) self->Pop();
        },
        true);
}

} // namespace KFramework
