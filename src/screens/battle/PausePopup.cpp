/*
 * Freezes the fight while the popup is up and carries out the player's way out of it. Init sets
 * the pause flag, the zero time scale and the fighters' own pause. Each button handler latches
 * mClosing, plays the hide transition and does its real work in that transition's callback. Resume
 * and home undo the freeze there, while help leaves it in place for the page that follows.
 */
#include "screens/battle/PausePopup.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/character/BaseCharacter.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"
#include "services/GameAds.h"

KF_REGISTER_COMPONENT(PausePopup)

using KFramework::MenuSoundIndex;

namespace {


// Covers the flag and the time scale only; the fighters' own pause needs
// ChangeStatusPauseCharacter(false) as well.
void Unfreeze() {
    BattleMenu::isPause = false;
    engine::Time::SetTimeScale(1.0);
}

} // namespace

void PausePopup::Awake() {
    engine::Ref<PausePopup> self(this);
    if (buttonResume) buttonResume->onClick.AddListener([self] { if (self) self->OnResume(); });
    if (buttonHelp) buttonHelp->onClick.AddListener([self] { if (self) self->OnHelp(); });
    if (buttonHome) buttonHome->onClick.AddListener([self] { if (self) self->OnHome(); });
}

void PausePopup::Init(const KFramework::OptionalInitParams& initParams) {
    // Returning before anything is set keeps a popup opened during loading from stopping time.
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    // The handlers only ever set this latch, so without the reset a reopened popup would ignore
    // its buttons.
    mClosing = false;
    BattleMenu::isPause = true;
    engine::Time::SetTimeScale(0.0);
    eventAnimator.PlayAnimShow(nullptr, true);
    UpdateUI();
}

void PausePopup::UpdateUI() {
    ChangeStatusPauseCharacter(true);
    if (groupSettingInfo) groupSettingInfo->UpdateUI();
}

void PausePopup::ChangeStatusPauseCharacter(bool status) {
    BattleManager* battle = BattleManager::I();
    if (battle == nullptr) return;
    if (BaseCharacter* p = battle->PlayerCharacter.Get()) p->SetIsPause(status);
    if (BaseCharacter* e = battle->EnemyCharacter.Get()) e->SetIsPause(status);
}

void PausePopup::OnResume() {
    if (mClosing) return;
    mClosing = true;
    KFramework::AudioManager::Play(MenuSoundIndex::BACK);
    engine::Ref<PausePopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            // The fight is released even if the popup is gone by now; only Pop needs it.
            Unfreeze();
            ChangeStatusPauseCharacter(false);
            if (self) self->Pop();
            BattleMenu::canCounterTimeBattle = true;
        },
        true);
}

void PausePopup::OnHelp() {
    if (mClosing) return;
    mClosing = true;
    KFramework::AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<PausePopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            // The popup's own identifier goes along so that the help page knows what to return to.
            KFramework::CanvasManager::Push(GlobalInfo::UIHelpPopup, KFramework::InitParams{GlobalInfo::UIPausePopup});
            if (self) self->Pop();
        },
        true);
}

void PausePopup::OnHome() {
    if (mClosing) return;
    mClosing = true;
    KFramework::AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<PausePopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            Unfreeze();
            auto leave = [] {
                ChangeStatusPauseCharacter(false);
                GlobalInfo::ChangeScence(HomeMenu);
            };
            GameData* data = GameData::I();
            // Negative story progress leaves at once; zero or more, or no record at all, goes
            // through the interstitial call.
            if (data && data->GetStoryModeProgress() < 0) leave();
            else GameAds::ShowInter(leave, GlobalInfo::UIPausePopup, false);
        },
        true);
}

void PausePopup::HandleSafeChoice() {
    BaseUIMenu::HandleSafeChoice();
    if (buttonResume) buttonResume->Press();
    else OnResume();
}
