/*
 * Shows the coin balance and counts up or down to a new one. While enabled, the bar listens for
 * the currency event, and UpdateValueSoftCurrency then tweens the label from mAmountCurrency to
 * the current balance; SetAmountCurrency sets a number at once and ends a running count. An owner
 * can therefore set an older amount first and let the event start the count.
 */
#include "economy/coins/TopBar.h"

#include <cmath>
#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(TopBar)

namespace {
int Balance() {
    const GameData* data = GameData::I();
    return data && data->IsLoaded() ? data->GetSoftCurrency() : 0;
}
} // namespace

void TopBar::Awake() {
    engine::Ref<TopBar> self(this);
    if (buttonPlus) buttonPlus->onClick.AddListener([self] { if (self) self->Plus(); });
    if (ConfigDataManager::configMoveCoin) mDurationCounterCurrency = ConfigDataManager::configMoveCoin->durationCounterCurrency;
}

void TopBar::OnEnable() {
    engine::Ref<TopBar> self(this);
    mListener = GameData::EventOnSoftCurrencyChanged.Add([self] { if (self) self->UpdateValueSoftCurrency(); });
    // A bar with canUpdateUI off keeps the number its owner set, yet still follows the event.
    if (canUpdateUI) SetAmountCurrency(Balance());
}

void TopBar::OnDisable() {
    GameData::EventOnSoftCurrencyChanged.Remove(mListener);
    mListener = 0;
}

void TopBar::ShowAmount(int value) {
    if (textGold) textGold->SetText(std::to_string(value));
}

void TopBar::SetAmountCurrency(int value) {
    // A count still running would overwrite the new number on its next step.
    if (textGold) engine::Tweens::Kill(textGold.Get());
    mAmountCurrency = value;
    ShowAmount(value);
}

bool TopBar::IsCounting() const { return textGold && engine::Tweens::IsTweening(textGold.Get()); }

void TopBar::UpdateValueSoftCurrency() {
    if (!textGold) return;
    engine::ui::Text* label = textGold.Get();
    engine::Tweens::Kill(label);
    const int to = Balance();
    engine::Ref<TopBar> self(this);
    // Shared by the getter and the setter, which are both called after this function has returned.
    auto shown = std::make_shared<float>(static_cast<float>(mAmountCurrency));
    engine::Tweens::To<float>(
        [shown] { return *shown; },
        [self, shown](const float& v) {
            *shown = v;
            if (self) self->ShowAmount(static_cast<int>(std::lround(v)));
        },
        static_cast<float>(to), mDurationCounterCurrency, label)
        ->SetEase(engine::Ease::OutCubic)
        .OnComplete([self, to] {
            // Writes the whole number itself, because a float cannot hold every int above
            // 16777216: 16777217 would be shown as 16777216. mAmountCurrency moves on here, ready
            // as the start of the next count.
            if (!self) return;
            self->mAmountCurrency = to;
            self->ShowAmount(to);
        });
}

void TopBar::Plus() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    // The action gets its own copy of the name, so it does not need the bar to exist when it runs.
    const std::string parent = nameParentMenu;
    try {
        KFramework::CanvasManager::Push(GlobalInfo::UINotCoinPopup, KFramework::InitParams{KFramework::UIAction([parent] {
                                            if (parent == GlobalInfo::UIEditHeroMenu) GlobalInfo::CheckShowAdsInterGoToMenu();
                                        })});
    } catch (const std::exception& e) {
        // A popup that fails to open is logged and goes no further, so the click is still tracked
        // below.
        engine::Log::Error("coin bar: cannot open the free-coin popup: ", e.what());
    }
    if (!nameParentMenu.empty()) GameTracking::TrackButtonClick("button_coin_free", nameParentMenu);
}
