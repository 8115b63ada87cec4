#pragma once
// The base of every panel of the offer popup: the close rule (once per opening; inside the win screen the
// close leaves the battle through the win screen) and the grant routine CRApply, which grants offer prizes
// directly (coins, parts, boosters, whole heroes), optionally confirming each one in "Popup/RewardConfirmPopup".
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "data/record/RecordEnums.h"
#include "data/tables/LevelOfferInfo.h"
#include "economy/coins/TopBar.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/BaseUIMenu.h"

class BaseOfferUI : public KFramework::BaseUIComp {
public:
    engine::Ref<TopBar> topBar;
    bool isInsideWinPopup = false;
    bool isUseConfirmPopup = false;
    PopupType type = PopupType::NONE; // the offer type this panel answers; "offerType" in templates
    engine::Ref<engine::ui::Button> buttonClose;
    std::string nameMenu; // the location of part unlocks and the hero event
    static constexpr auto Fields() {
        return std::make_tuple(engine::MakeField("topBar", &BaseOfferUI::topBar),
                               engine::MakeField("isInsideWinPopup", &BaseOfferUI::isInsideWinPopup),
                               engine::MakeField("isUseConfirmPopup", &BaseOfferUI::isUseConfirmPopup),
                               engine::MakeField("offerType", &BaseOfferUI::type),
                               engine::MakeField("buttonClose", &BaseOfferUI::buttonClose),
                               engine::MakeField("nameMenu", &BaseOfferUI::nameMenu));
    }

    // The win screen closes a panel that lives in it (it leaves the battle); raised with "HideReward".
    inline static GameEvent<std::string> EventNoThanksInWinPopup{"EventNoThanksInWinPopup"};

    bool blockButtonEvent = false;
    KFramework::BaseUIMenu* parentMenu() const { return mParentMenu.Get(); }

    virtual void OnCloseClick();
    virtual void Show();
    virtual void InitData(LevelOfferInfo& offer);
    virtual engine::Routine CRApply(std::vector<OfferRewardInfoItem> entries, eUnlockType unlockType);
    void ApplyReward(const std::vector<OfferRewardInfoItem>& entries, eUnlockType unlockType);
    // The panel's type from its place among its siblings (panels stand in PopupType order).
    void InitType();
    // The prize-box panel above this one, if any (a spin or part offer inside one reports to it).
    class Offer_RewardUI* OwnerBoxes() const;

protected:
    void Awake() override;
    // Grants one entry (the grant step of CRApply).
    void Grant(const OfferRewardInfoItem& entry, eUnlockType unlockType) const;

private:
    engine::Ref<KFramework::BaseUIMenu> mParentMenu;
};
