/*
 * Closes the tutorial's done popup once per opening and hands over to the continuation it was
 * given. Init starts a timed coroutine, and both that coroutine and the button's listener end in
 * OnContinue, where mIsPop lets the first one through. A popup that is opened again needs Init
 * again, since that clears mIsPop and reads the new action.
 */
#include "screens/tutorial/DoneTutorialBattlePopup.h"

#include <utility>

#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"

KF_REGISTER_COMPONENT(DoneTutorialBattlePopup)

void DoneTutorialBattlePopup::Awake() {
    engine::Ref<DoneTutorialBattlePopup> self(this);
    if (buttonContinue)
        buttonContinue->onClick.AddListener([self] {
            if (!self || self->mIsPop) return;
            if (KFramework::AudioManager* audio = KFramework::AudioManager::I()) audio->PlaySound(KFramework::MenuSoundIndex::CLICK);
            self->OnContinue();
        });
}

void DoneTutorialBattlePopup::Init(const KFramework::OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    mIsPop = false;
    eventAnimMenu.PlayAnimShow(nullptr, true);
    mAction = initParams && !initParams->empty() ? KFramework::InitParam::Action(*initParams, 0) : KFramework::UIAction{};
    if (mAuto) StopCoroutine(mAuto);
    mAuto = StartCoroutine(CR_AutoContinue());
}

engine::Routine DoneTutorialBattlePopup::CR_AutoContinue() {
    co_await engine::WaitSeconds(AutoContinueSeconds);
    // The handle is dropped first, so OnContinue does not stop the coroutine it is being called
    // from.
    mAuto = {};
    OnContinue();
}

void DoneTutorialBattlePopup::OnContinue() {
    if (mIsPop) return;
    mIsPop = true;
    if (mAuto) StopCoroutine(mAuto);
    mAuto = {};
    HideThenPop(eventAnimMenu, mAction, AfterHide::ContinueThenPop);
}
