#pragma once
// The game's message box ("Popup/MessagePopup"). Pushed with [title, content, close action] it shows one
// close button; with [title, content, close action, no action, yes action, (unused)] it shows no and yes.
// Any other length stores nothing and shows no answer button (the back key still closes it); no
// parameters keep the previous message. Empty texts leave the labels as they were.
// Each answer plays its sound, runs the closing transition, then its callback, then closes the popup.
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/MenuSoundIndex.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

namespace KFramework {

class MessagePopup : public BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/MessagePopup";

    OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Button> buttonClose;
    engine::Ref<engine::ui::Button> buttonNo;
    engine::Ref<engine::ui::Button> buttonYes;
    engine::Ref<engine::ui::Text> textTitle;
    engine::Ref<engine::ui::Text> textContent;
    KF_FIELDS_DERIVED(MessagePopup, BaseUIMenu, eventAnimator, buttonClose, buttonNo, buttonYes, textTitle, textContent)

    std::string mStrTitle;
    std::string mStrContent;
    UIAction mAction;
    UIAction mOnNo;
    UIAction mOnYes;

    void Init(const OptionalInitParams& initParams) override;
    void UpdateUI();
    void OnClose();
    void OnNo();
    void OnYes();
    void HandleSafeChoice() override { OnClose(); }

protected:
    void Awake() override;

private:
    // The close answer also forgets the stored texts.
    void Answer(MenuSoundIndex sound, UIAction MessagePopup::*callback, bool forgetMessage);
};

} // namespace KFramework
