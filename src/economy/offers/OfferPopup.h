#pragma once
// "Popup/OfferPopup": shows one offer in the panel that answers its layout. Push (or Init a popup placed in
// another screen) with [offer (LevelOfferInfo*, the table's own record), action or none]; the action runs
// after the popup closes. With no panel for the offer's layout nothing shows and isNotFoundPopup is set.
#include <functional>
#include <string>
#include <vector>

#include "data/tables/LevelOfferInfo.h"
#include "economy/offers/BaseOfferUI.h"
#include "economy/rewards/Reward_Claim.h"
#include "engine/core/Ref.h"
#include "framework/ui/BaseUIMenu.h"

class OfferPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/OfferPopup";

    std::vector<engine::Ref<BaseOfferUI>> REWARD;
    engine::Ref<::Reward_Claim> Reward_Claim;
    KF_FIELDS_DERIVED(OfferPopup, KFramework::BaseUIMenu, REWARD, Reward_Claim)

    bool isNotFoundPopup() const { return mNotFound; }
    LevelOfferInfo* Offer() const { return mOffer; }
    BaseOfferUI* ShownPanel() const { return mShown.Get(); }

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void Pop() override;

    // The win screen's check before a level offer: an owned part prize is swapped, in the record itself, for
    // a part still to buy (none left: false, the offer is not shown).
    static bool CheckCanShowPopup(LevelOfferInfo& offer);
    // The offer a push carries: a LevelOfferInfo* (or a pointer to a const record of a loaded table).
    static LevelOfferInfo* OfferOf(const KFramework::InitParams& params);

private:
    KFramework::UIAction _callBack;
    LevelOfferInfo* mOffer = nullptr;
    engine::Ref<BaseOfferUI> mShown;
    bool mNotFound = false;
};
