/*
 * Fills the texts from the shop pack once, in Awake, while Init starts the show animation and
 * stores the completion. The close button and the back key meet in OnClose, which plays the hide
 * animation first and only in its end callback pops the popup and runs the completion.
 */
#include "services/popups/RemoveAdsPopup.h"

#include "data/record/ShopPackCatalogue.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/StartupScreen.h"

KF_REGISTER_COMPONENT(RemoveAdsPopup)

void RemoveAdsPopup::Awake() {
    const ShopPackCatalogue* catalogue = ShopPackCatalogue::I();
    const ShopPackInfo* pack = catalogue ? catalogue->FindPack(PackName) : nullptr;
    mHasPack = pack != nullptr;
    // The pack gives its title and the bonus; the description is the popup's own text (packs carry none).
    if (!pack) {
        if (textTitle) textTitle->SetText("");
        if (textContent) textContent->SetText("");
    } else if (textTitle && !pack->title.empty()) {
        textTitle->SetText(engine::Localization::I().GetTranslation(pack->title));
    }
    if (textBonus) textBonus->SetText(pack ? "+" + std::to_string(pack->bonus._Amount) : std::string());
    engine::Ref<RemoveAdsPopup> self(this);
    // The listener goes through a Ref and checks it, so a click does not rely on a bare pointer to
    // the popup.
    if (buttonClose) buttonClose->onClick.AddListener([self] {
        if (self) self->OnClose();
    });
}

void RemoveAdsPopup::Init(const KFramework::OptionalInitParams& initParams) {
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    eventAnimator.PlayAnimShow(nullptr, true);
    mAction = initParams ? KFramework::InitParam::Action(*initParams, 0) : KFramework::UIAction{};
}

void RemoveAdsPopup::HandleSafeChoice() {
    BaseUIMenu::HandleSafeChoice();
    OnClose();
}

void RemoveAdsPopup::OnClose() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::BACK);
    engine::Ref<RemoveAdsPopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            if (!self) return;
            // The completion is copied to a local before Pop, so that running it afterwards does
            // not depend on the popup's own field.
            KFramework::UIAction action = self->mAction;
            self->Pop();
            if (action) action();
        },
        true);
}
