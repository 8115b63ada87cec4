/*
 * Runs the shop's tabs and its closing. Awake wires the buttons, fills the items once and opens
 * the pack tab; CheckShowShopType then switches pages on a tab press. Init starts a showing and
 * refreshes the items through UpdateUI, which matters for the free-gold bonus since the saved
 * counter may have changed.
 */
#include "economy/shop/ShopPopup.h"

#include <utility>

#include "framework/ui/StartupScreen.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/audio/AudioManager.h"

KF_REGISTER_COMPONENT(ShopPopup)

using namespace KFramework;

void ShopPopup::Awake() {
    engine::Ref<ShopPopup> self(this);
    // The button's index becomes the eShopType, so arrayButtonTap and arrayCanvasHolder must keep
    // that order: 0 opens packs, 1 opens gold.
    for (size_t i = 0; i < arrayButtonTap.size(); ++i)
        if (arrayButtonTap[i])
            arrayButtonTap[i]->onClick.AddListener([self, i] {
                if (!self) return;
                AudioManager::Play(MenuSoundIndex::CLICK);
                self->CheckShowShopType(static_cast<eShopType>(i));
            });
    if (buttonClose) buttonClose->onClick.AddListener([self] { if (self) self->OnClose(); });
    // Pages start clear, so that the pack page fades in from 0 below.
    for (const auto& page : arrayCanvasHolder)
        if (page) page->SetAlpha(0.0f);
    for (const auto& item : arrayPackItem)
        if (item) item->SetData();
    for (const auto& item : arrayGoldItem)
        if (item) item->SetData();
    CheckShowShopType(eShopType::Pack);
}

void ShopPopup::CheckShowShopType(eShopType type) {
    mTab = type;
    const size_t shown = static_cast<size_t>(type);
    for (size_t i = 0; i < arrayCanvasHolder.size(); ++i) {
        engine::ui::CanvasGroup* page = arrayCanvasHolder[i].Get();
        if (!page) continue;
        page->SetInteractable(i == shown);
        page->SetBlocksRaycasts(i == shown);
        // Stops a fade left from a quick tab change, which would pull the alpha the other way.
        engine::Tweens::Kill(page);
        engine::UiTweens::Fade(*page, i == shown ? 1.0f : 0.0f, 0.25f)->SetEase(engine::Ease::Linear);
    }
    // The shown tab's own button is off, so it cannot be pressed again.
    for (size_t i = 0; i < arrayButtonTap.size(); ++i)
        if (arrayButtonTap[i]) arrayButtonTap[i]->SetInteractable(i != shown);
    if (topBar && topBar->buttonPlus) topBar->buttonPlus->GetGameObject()->SetActive(type == eShopType::Pack);
}

void ShopPopup::Init(const OptionalInitParams& initParams) {
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    // mTab is not reset, so this object opens again on the tab last shown.
    mClosing = false;
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    eventAnimator.PlayAnimShow(nullptr, true);
    UpdateUI();
}

void ShopPopup::UpdateUI() {
    for (const auto& item : arrayPackItem)
        if (item) item->UpdateUI();
    for (const auto& item : arrayGoldItem)
        if (item) item->UpdateUI();
}

void ShopPopup::OnClose() {
    if (mClosing) return;
    mClosing = true;
    AudioManager::Play(MenuSoundIndex::BACK);
    HideThenPop(eventAnimator, mAction, AfterHide::ContinueThenPop);
}
