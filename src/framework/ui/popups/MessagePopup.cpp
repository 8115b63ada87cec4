/*
 * Shows a message with either a close button or a no and yes pair, picked by the number of
 * parameters. Awake wires the buttons, Init stores the texts and callbacks and refreshes the
 * labels, and the three handlers share Answer, which differs only in sound, callback and whether
 * the texts are forgotten.
 */
#include "framework/ui/popups/MessagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/StartupScreen.h"

KF_REGISTER_COMPONENT(KFramework::MessagePopup)

namespace KFramework {

namespace {

void ShowButton(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (engine::ui::Button* b = button.Get()) b->GetGameObject()->SetActive(shown);
}

} // namespace

void MessagePopup::Awake() {
    engine::Ref<MessagePopup> self(this);
    if (buttonClose) buttonClose->onClick.AddListener([self] { self->OnClose(); });
    if (buttonNo) buttonNo->onClick.AddListener([self] { self->OnNo(); });
    if (buttonYes) buttonYes->onClick.AddListener([self] { self->OnYes(); });
}

void MessagePopup::Init(const OptionalInitParams& initParams) {
    // Leaving before the base Init keeps the stored message and the buttons untouched during
    // start-up.
    if (StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    eventAnimator.PlayAnimShow(nullptr, true);
    if (initParams) {
        const InitParams& p = *initParams;
        // Both forms share the first three entries. With 4 entries, for example, the old texts and
        // callbacks stay and all three buttons are hidden below.
        if (p.size() == 3 || p.size() == 6) {
            mStrTitle = InitParam::String(p, 0).value_or("");
            mStrContent = InitParam::String(p, 1).value_or("");
            mAction = InitParam::Action(p, 2);
        }
        if (p.size() == 6) {
            mOnNo = InitParam::Action(p, 3);
            mOnYes = InitParam::Action(p, 4);
        }
        ShowButton(buttonClose, p.size() == 3);
        ShowButton(buttonNo, p.size() == 6);
        ShowButton(buttonYes, p.size() == 6);
    }
    UpdateUI();
}

void MessagePopup::UpdateUI() {
    if (!mStrTitle.empty() && textTitle) textTitle->SetText(mStrTitle);
    if (!mStrContent.empty() && textContent) textContent->SetText(mStrContent);
}

// The callback is passed as a member pointer, so its value is read when the closing transition
// ends, not when the button is pressed.
void MessagePopup::Answer(MenuSoundIndex sound, UIAction MessagePopup::*callback, bool forgetMessage) {
    AudioManager::Play(sound);
    engine::Ref<MessagePopup> self(this);
    eventAnimator.PlayAnimHide(
        [self, callback, forgetMessage] {
            if (!self) return;
            // Calling a copy keeps the callable alive even if it pushes a new message that
            // overwrites the member, or destroys the popup.
            if (UIAction action = self.Get()->*callback) action();
            // The callback may have destroyed the popup, so the Ref is tested again before its
            // members are touched.
            if (!self) return;
            if (forgetMessage) {
                self->mStrTitle.clear();
                self->mStrContent.clear();
            }
            self->Pop();
        },
        true);
}

void MessagePopup::OnClose() { Answer(MenuSoundIndex::BACK, &MessagePopup::mAction, true); }

void MessagePopup::OnNo() { Answer(MenuSoundIndex::CLICK, &MessagePopup::mOnNo, false); }

void MessagePopup::OnYes() { Answer(MenuSoundIndex::CLICK, &MessagePopup::mOnYes, false); }

} // namespace KFramework
