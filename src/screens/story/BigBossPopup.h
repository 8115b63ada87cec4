#pragma once
// The big-boss popup ("Popup/BigBossPopup"), opened from the hub: the current big boss with the levels still
// to win before it can be fought, or, once it is ready, a fight button that starts the big-boss battle.
// Closing runs the action it was pushed with (element 0); fighting leaves the hub and does not.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "framework/ui/widgets/LocalizedText.h"

class BigBossPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/BigBossPopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Image> imgBigBoss;
    engine::Ref<KFramework::LocalizedText> textTitle;
    engine::Ref<KFramework::LocalizedText> textContent;
    engine::Ref<engine::GameObject> imgProgressBigBossBG;
    engine::Ref<engine::ui::Image> imgProgressBigBoss;
    engine::Ref<KFramework::LocalizedText> textLevelsLeft;
    engine::Ref<engine::ui::Button> buttonFight;
    engine::Ref<engine::ui::Button> buttonClose;
    KF_FIELDS_DERIVED(BigBossPopup, KFramework::BaseUIMenu, eventAnimator, imgBigBoss, textTitle, textContent,
                      imgProgressBigBossBG, imgProgressBigBoss, textLevelsLeft, buttonFight, buttonClose)

    KFramework::UIAction mAction;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void OnFight();
    void OnClose();
    void HandleSafeChoice() override { OnClose(); }

protected:
    void Awake() override;

private:
    bool mLeaving = false; // a fight or a close is under way: the other buttons do nothing
};
