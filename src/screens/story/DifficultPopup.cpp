#include "screens/story/DifficultPopup.h"

#include <utility>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"

KF_REGISTER_COMPONENT(DifficultPopup)

using namespace KFramework;

void DifficultPopup::Awake() {
    engine::Ref<DifficultPopup> self(this);
    if (buttonConfirm) buttonConfirm->onClick.AddListener([self] { if (self) self->OnConfirm(); });
    // The items are marked by Init, which every push runs right after creating the popup (their animators
    // are not bound yet here).
}

void DifficultPopup::Init(const OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    mConfirming = false;
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    eventAnimator.PlayAnimShow(nullptr, true);
    // The chain saved MEDIUM right before it opened the popup.
    Mark(GameDifficult::MEDIUM);
}

void DifficultPopup::UpdateDifficultUI() {
    const GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    Mark(data->GetDifficulty(data->CurrentGameMode()));
}

void DifficultPopup::Mark(GameDifficult difficult) {
    for (const auto& item : ButtonDifficult)
        if (item) item->UpdateUI(difficult);
}

void DifficultPopup::OnConfirm() {
    if (mConfirming) return;
    mConfirming = true;
    AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<DifficultPopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            if (!self) return;
            UIAction action = std::exchange(self->mAction, UIAction{});
            self->Pop();
            CanvasManager::Push(GlobalInfo::UISettingPopup, InitParams{action});
        },
        true);
}
