#pragma once
// One slot of the part offer: a part sold for coins or for one rewarded ad, with its stat bonus. It works on
// its own copy of the offer's item, so a part already owned can be replaced by another without touching the
// table. A part bought is unlocked and put on the player's fighter at once (a right hand or foot with its
// left twin).
#include <string>

#include "data/tables/LevelOfferInfo.h"
#include "economy/rewards/Reward_Group.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"

class Offer_PartOfferUI;

class OfferPartShopItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Button> buttonCoin;
    engine::Ref<engine::ui::Button> buttonAds;
    engine::Ref<engine::ui::Text> textInfo;
    engine::Ref<engine::ui::Text> textCoinPrice;
    engine::Ref<engine::ui::Image> imgStatIcon;
    engine::Ref<Reward_Group> rewardGroup;
    std::string spriteDmg;
    std::string spriteHp;
    engine::Ref<engine::GameObject> check;
    KF_FIELDS(OfferPartShopItem, buttonCoin, buttonAds, textInfo, textCoinPrice, imgStatIcon, rewardGroup, spriteDmg,
              spriteHp, check)

    engine::Ref<Offer_PartOfferUI> _parentOffer;
    OfferRewardInfo _config;
    OfferRewardInfoItem _reward;
    int _price = 0;

    void SetData(Offer_PartOfferUI* panel, const OfferRewardInfo& item, int index);
    void OnCoin();
    void OnAds();
    void Unlock();
    // Marks the slot sold (every slot selling the part it sells is marked when one of them is bought).
    void MarkSold();
    bool Sold() const { return check && check->ActiveSelf(); }
    bool SellsPart() const { return _reward.rewardType == OfferRewardType::Part; }
    // "+15%" for a bonus of 0.15.
    static std::string BonusText(float bonus);

protected:
    void Awake() override;
};
