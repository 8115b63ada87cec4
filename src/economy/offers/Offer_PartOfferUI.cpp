/*
 * Runs the part offer: it fills the slots, keeps equal slots in step after a sale and offers a
 * board with free coins for an ad. InitData has to fill the slots first, because their ad buttons
 * decide whether the board appears. The board's active state doubles as the record that the coins
 * are still to be had. Once the ad is watched, the coins are booked and a popup then shows them
 * flying, with the top bar hidden until it is done.
 */
#include "economy/offers/Offer_PartOfferUI.h"

#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "economy/offers/Offer_RewardUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/helpers/TranformExtensions.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(Offer_PartOfferUI)

using namespace KFramework;

void Offer_PartOfferUI::Awake() {
    BaseOfferUI::Awake();
    engine::Ref<Offer_PartOfferUI> self(this);
    if (buttonGet) buttonGet->onClick.AddListener([self] { if (self) self->OnGetCoins(); });
}

// The board is the parent of textCoinAds; without that text or parent it counts as hidden, and no
// coins are given.
bool Offer_PartOfferUI::BoardShown() const {
    engine::GameObject* board = textCoinAds ? textCoinAds->GetGameObject()->Parent() : nullptr;
    return board && board->ActiveSelf();
}

void Offer_PartOfferUI::InitData(LevelOfferInfo& offer) {
    BaseOfferUI::InitData(offer);
    bool anyAdHidden = false;
    for (size_t i = 0; i < offerPartShopItem.size(); ++i) {
        OfferPartShopItem* slot = offerPartShopItem[i].Get();
        if (!slot) continue;
        const bool used = i < offer.items.size();
        slot->GetGameObject()->SetActive(used);
        if (!used) continue;
        slot->SetData(this, offer.items[i], static_cast<int>(i));
        // Set when a used slot does not show an ad button, such as one priced in coins. If the ad
        // button shows in all used slots, the board stays away.
        if (!(slot->buttonAds && slot->buttonAds->GetGameObject()->ActiveSelf())) anyAdHidden = true;
    }
    engine::GameObject* board = textCoinAds ? textCoinAds->GetGameObject()->Parent() : nullptr;
    if (board) board->SetActive(anyAdHidden);
    if (anyAdHidden) {
        // The amount is a multiple of 100 and is fixed here, so the player gets what the text
        // promised: a draw of 3 shows +300 and pays 300.
        amount = 100 * engine::Random::Global().Range(1, 6);
        if (textCoinAds) textCoinAds->SetText("+" + std::to_string(amount));
    }
}

void Offer_PartOfferUI::MarkSold(int partId) {
    // Compared by part id and not by slot, as several slots can hold the same part after a swap.
    // Slots whose prize is no part are passed over.
    for (const auto& slot : offerPartShopItem)
        if (slot && slot->SellsPart() && slot->_reward.intValue() == partId) slot->MarkSold();
}

void Offer_PartOfferUI::OnGetCoins() {
    engine::Ref<Offer_PartOfferUI> self(this);
    GameAds::ShowRewardAds("PartOfferUI", "Coin", [self] {
        GameData* data = GameData::I();
        // The board gives once per showing.
        if (!self || !data || !data->IsLoaded() || !self->BoardShown()) return;
        if (self->buttonGet && self->buttonGet->GetGameObject()->Parent())
            self->buttonGet->GetGameObject()->Parent()->SetActive(false);
        // Hiding the board before paying closes the offer: a second ad outcome fails the
        // BoardShown test above.
        if (self->textCoinAds && self->textCoinAds->GetGameObject()->Parent())
            self->textCoinAds->GetGameObject()->Parent()->SetActive(false);
        if (self->topBar) self->topBar->GetGameObject()->SetActive(false);
        // Booked before the flight starts, so the player keeps the coins even if the popup cannot
        // open.
        data->AddSoftCurrency(self->amount, "PartOfferUI", true);
        engine::GameObject* coin = nullptr;
        if (engine::GameObject* board = TranformExtensions::FindDeepChild(self->GetGameObject(), "Board Reward"))
            coin = TranformExtensions::FindDeepChild(board, "coin");
        const auto* rect = coin ? engine::ui::RectTransform::Of(coin) : nullptr;
        // The flight starts at the coin icon's place on the screen, or at the zero point when no
        // such icon is found.
        const glm::vec3 start = rect ? glm::vec3(rect->LocalToScreen({0.0f, 0.0f}), 0.0f) : glm::vec3(0.0f);
        // The popup's action runs later, so it holds its own references and tests each of them
        // instead of going through the panel.
        engine::Ref<Offer_RewardUI> boxes(self->OwnerBoxes());
        engine::Ref<TopBar> bar = self->topBar;
        try {
            CanvasManager::Push(GlobalInfo::UIMoveCoinPopup, InitParams{UIAction([boxes, bar] {
                                                                           if (boxes) boxes->OnClaim();
                                                                           if (bar) bar->GetGameObject()->SetActive(true);
                                                                       }),
                                                                       self->amount, start});
        } catch (const std::exception& e) {
            engine::Log::Warning("part offer: no coin flight (", e.what(), ")");
            // The action that brings the top bar back may not run when the push fails, so it is
            // switched on here.
            if (bar) bar->GetGameObject()->SetActive(true);
        }
    });
    // Placed outside the reward callback, so the click is tracked even when the ad gives no
    // reward.
    GameTracking::TrackButtonClick("button_get_coin_part_offer", GlobalInfo::UIWinPopup);
}
