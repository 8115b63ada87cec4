#pragma once
// The lose offer: discounted parts with stat bonuses, shown once when the player gives up. Inside the lose
// screen its close (or taking every item) gives up for good through the screen.
#include <vector>

#include "data/tables/ConfigPart.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/BaseUIMenu.h"
#include "screens/results/LoseOfferPartItemUI.h"

class LoseOffer : public KFramework::BaseUIComp {
public:
    bool isInsideLosePopup = true;
    std::vector<engine::Ref<::LoseOfferPartItemUI>> LoseOfferPartItemUI;
    engine::Ref<engine::ui::Button> buttonClose; // may be absent
    KF_FIELDS(LoseOffer, isInsideLosePopup, LoseOfferPartItemUI, buttonClose)

    int mCountItem = 0;
    engine::Ref<KFramework::BaseUIMenu> parentMenu;

    // Element 0 of the parameters: the offered parts (std::vector<ConfigPart>); item i shows entry i, items
    // past the list are hidden.
    void Init(KFramework::BaseUIMenu* parent, const KFramework::InitParams& initParams);
    void OnClaim();
    void OnButtonCloseClick();

protected:
    void Awake() override;
};
