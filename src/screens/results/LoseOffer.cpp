/*
 * Spreads the offered parts over the item slots and closes the offer once the shown parts are
 * taken. Items report each purchase through OnClaim, which ends in the same OnButtonCloseClick as
 * the close button. That either hands over to LosePopup::OnNoThank or, outside that screen,
 * records the loss and leaves for the hero menu behind an interstitial.
 */
#include "screens/results/LoseOffer.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "screens/results/LosePopup.h"
#include "services/GameAds.h"

KF_REGISTER_COMPONENT(LoseOffer)

void LoseOffer::Awake() {
    engine::Ref<LoseOffer> self(this);
    if (buttonClose) buttonClose->onClick.AddListener([self] { if (self) self->OnButtonCloseClick(); });
}

void LoseOffer::Init(KFramework::BaseUIMenu* parent, const KFramework::InitParams& initParams) {
    parentMenu = parent;
    mCountItem = 0;
    const auto* parts = KFramework::InitParam::Get<std::vector<ConfigPart>>(initParams, 0);
    for (size_t i = 0; i < LoseOfferPartItemUI.size(); ++i) {
        const auto& item = LoseOfferPartItemUI[i];
        if (!item) continue;
        // With no part list in the parameters every item is hidden; with two parts, items 0 and 1
        // show.
        const bool shown = parts && i < parts->size();
        item->GetGameObject()->SetActive(shown);
        if (shown) item->SetData((*parts)[i], this);
    }
}

void LoseOffer::OnClaim() {
    ++mCountItem;
    size_t shown = 0;
    // A taken item loses its buttons but stays active, so the total holds steady: with three
    // shown, the third claim closes the offer.
    for (const auto& item : LoseOfferPartItemUI)
        if (item && item->GetGameObject()->ActiveSelf()) ++shown;
    if (mCountItem >= static_cast<int>(shown) && buttonClose) OnButtonCloseClick();
}

void LoseOffer::OnButtonCloseClick() {
    if (isInsideLosePopup) {
        if (auto* lose = dynamic_cast<LosePopup*>(parentMenu.Get())) lose->OnNoThank();
        return;
    }
    // Outside the lose screen the offer gives up by itself.
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    GameData::I()->LoseBattle();
    GlobalInfo::winCounter = 0;
    ++GlobalInfo::loseCounter;
    GameAds::interstitialCount = 1;
    const std::string place = parentMenu ? parentMenu->UIIdentifier : GlobalInfo::UILosePopup;
    GameAds::ShowInter(
        [] {
            if (GameAds::canShowAdsInter) GlobalInfo::canShowRemoveAds = true;
            GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
            GameAds::interstitialCount = -1;
        },
        place, false);
}
