#pragma once
// The offer tests' set-up: the economy environment with the pack list loaded and helpers to open the offer
// popup on a record of the loaded tables.
#include <string>

#include "economy/EconomyTestEnv.h"
#include "economy/offers/OfferPopup.h"
#include "economy/shop/ShopPackList.h"

namespace economytest {

class OfferTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        daily->CheckReset();
        ShopPackList::LoadIntoCatalogue();
    }
    // The first level offer of a layout (a record of the loaded table).
    static LevelOfferInfo& LevelOffer(PopupType type) {
        for (auto& o : ConfigDataManager::configOffer->records)
            if (o.popupType == type) return o;
        throw std::runtime_error("no level offer of that layout");
    }
    static LevelOfferInfo& MainOfferRow(PopupType type) {
        for (auto& o : ConfigDataManager::configOfferMain->records)
            if (o.popupType == type) return o;
        throw std::runtime_error("no main offer of that layout");
    }
    OfferPopup* OpenOffer(LevelOfferInfo& offer, KFramework::UIAction done = {}) {
        return Open<OfferPopup>(OfferPopup::Identifier, KFramework::InitParams{&offer, done});
    }
    template <class Panel> Panel* PanelOf(OfferPopup* popup) { return dynamic_cast<Panel*>(popup->ShownPanel()); }
    // Runs frames until no coin flight and no confirmation is open (at most `seconds`).
    void Settle(double seconds = 6.0) {
        for (int f = 0; f < int(seconds * 60) && (IsOpen("Popup/MoveCoinPopup") || IsOpen("Popup/RewardConfirmPopup")); ++f)
            engine->Tick();
    }
};

} // namespace economytest
