/*
 * Runs one showing of the reward popup from opening to callback. Init fills the slots, draws them
 * through UpdateUI and starts the timer; the timer, the button and the back key all end in
 * OnContinue. A slot's active state marks it as in use, and both UpdateUI and the closing step
 * rely on it. The _isPop flag lets one close through per showing, and Init resets it. The closing
 * work waits for the hide animation, and the caller's action runs last.
 */
#include "economy/rewards/RewardPopup.h"

#include <exception>
#include <utility>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "framework/ui/StartupScreen.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/EconomyHubEvents.h"
#include "economy/battlepass/BattlePassMenuNew.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"

KF_REGISTER_COMPONENT(RewardPopup)

using namespace KFramework;

void RewardPopup::Awake() {
    // The listener holds a Ref and tests it before use, so a click does not depend on a bare this
    // pointer.
    engine::Ref<RewardPopup> self(this);
    if (buttonContinue)
        buttonContinue->onClick.AddListener([self] {
            if (!self) return;
            AudioManager::Play(MenuSoundIndex::BACK);
            self->OnContinue();
        });
}

void RewardPopup::Init(const OptionalInitParams& initParams) {
    // While the startup screen is loading nothing is set up, not even the base menu, and no timer
    // starts.
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    _isPop = false;
    eventAnimator.PlayAnimShow(nullptr, true);
    // Slots left active by an earlier showing would be drawn and counted again, so they are all
    // switched off before the new list is placed.
    for (const auto& slot : arrayRewardItemPopupInfo)
        if (slot) slot->GetGameObject()->SetActive(false);
    _action = {};
    if (initParams && !initParams->empty()) {
        _action = InitParam::Action(*initParams, 1);
        if (const auto* rewards = InitParam::Get<std::vector<RewardData>>(*initParams, 0))
            for (size_t i = 0; i < rewards->size() && i < arrayRewardItemPopupInfo.size(); ++i) {
                if (!arrayRewardItemPopupInfo[i]) continue;
                arrayRewardItemPopupInfo[i]->GetGameObject()->SetActive(true);
                arrayRewardItemPopupInfo[i]->SetData((*rewards)[i]);
            }
    }
    UpdateUI();
    // A timer left from an earlier Init would close this showing too soon, so it is stopped before
    // a new one starts.
    mAuto.Stop();
    mAuto = StartCoroutine(CRAutoContinue());
}

void RewardPopup::UpdateUI() {
    // The title and the continue text appear just when the battle pass menu is shown and its grand
    // button is visible.
    bool grandShown = false;
    if (CanvasManager::IsSpecificUIShown(GlobalInfo::UIBattlePassMenu))
        if (BattlePassMenuNew* pass = BattlePassMenuNew::I()) grandShown = pass->IsGrandButtonShown();
    if (textTitle) textTitle->SetActive(grandShown);
    if (textContinue) textContinue->SetActive(grandShown);

    // The slots add to this count, so it has to start from zero on every update.
    mAreas = 0;
    for (const auto& slot : arrayRewardItemPopupInfo)
        if (slot && slot->GetGameObject()->ActiveSelf()) slot->UpdateUI(mAreas);

    RewardItemPopupInfo* first = arrayRewardItemPopupInfo.empty() ? nullptr : arrayRewardItemPopupInfo[0].Get();
    // The coin flight depends on the first slot alone: coins in a later slot start none.
    if (!first || !first->GetGameObject()->ActiveSelf() || first->rewardData._Type != RewardType::COIN) return;
    if (CanvasManager::IsSpecificUIShown(GlobalInfo::UIMoveCoinPopup)) {
        // No second flight; these coins are granted already and only a flight tells the bars, so tell them here
        // (the running one may have told them before this grant).
        GameData::EventOnSoftCurrencyChanged.Invoke();
        return;
    }
    // The slots sit in a layout group: lay it out before reading where the first one is.
    engine::ui::Canvas::ForceUpdateCanvases();
    auto screenPoint = [](const engine::GameObject* o) {
        const auto* rect = engine::ui::RectTransform::Of(o);
        return rect ? glm::vec3(rect->LocalToScreen({0.0f, 0.0f}), 0.0f) : glm::vec3(0.0f);
    };
    glm::vec3 start = screenPoint(first->GetGameObject());
    // A coin slot beside a part slot makes mAreas 2, so the coins start from coinStartTwoAreas.
    // With one area, with more than three, or with the marker unset, they start from the first
    // slot.
    if (mAreas == 2 && coinStartTwoAreas) start = screenPoint(coinStartTwoAreas->GetGameObject());
    else if (mAreas == 3 && coinStartThreeAreas) start = screenPoint(coinStartThreeAreas->GetGameObject());
    // The flight is decoration: if its popup cannot be pushed, a warning is logged and this popup
    // carries on.
    try {
        CanvasManager::Push(GlobalInfo::UIMoveCoinPopup, InitParams{UIAction{}, first->rewardData._Amount, start});
    } catch (const std::exception& e) {
        engine::Log::Warning("reward popup: no coin flight (", e.what(), ")");
    }
}

engine::Routine RewardPopup::CRAutoContinue() {
    co_await engine::WaitSeconds(AutoContinueSeconds);
    OnContinue();
}

void RewardPopup::OnContinue() {
    // The timer, the button and the back key can each arrive while the hide animation plays; the
    // first one wins and the rest return here.
    if (_isPop) return;
    _isPop = true;
    mAuto.Stop();
    engine::Ref<RewardPopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            if (!self) return;
            std::vector<ePartType> parts;
            for (const auto& slot : self->arrayRewardItemPopupInfo) {
                if (!slot || !slot->GetGameObject()->ActiveSelf()) continue;
                slot->StopTurning();
                if (slot->rewardData._Type != RewardType::PART || !ConfigDataManager::configCharacters) continue;
                const int id = slot->rewardData._Amount;
                // The amount is used as an index into the part table, so negative ids and ids past
                // the end are left out.
                if (id >= 0 && static_cast<size_t>(id) < ConfigDataManager::configCharacters->parts.size())
                    parts.push_back(ConfigDataManager::configCharacters->GetPartById(id).partType);
            }
            // The won parts' slot types are announced when the hero editing menu is the current
            // one on its layer. One event goes out for each part, so two hand parts give two
            // events.
            const BaseUIMenu* top = CanvasManager::GetCurrentMenuByLayer(eUILayer::Menu);
            if (top && top->UIIdentifier == GlobalInfo::UIEditHeroMenu)
                for (ePartType type : parts) EconomyHubEvents::ShowPartType.Invoke(type);
            // The action is moved out before Pop, so it no longer depends on this popup's field,
            // and it runs after the popup has been popped.
            UIAction action = std::exchange(self->_action, UIAction{});
            self->Pop();
            if (action) action();
        },
        true);
}
