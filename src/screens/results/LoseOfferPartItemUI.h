#pragma once
// One part of the lose offer: the part, its health or damage bonus, and a discounted coin price (or a
// rewarded ad for parts that unlock by ad). Taking it unlocks the part and puts it on the hero build, with
// the left twin of a right hand or foot.
#include "data/tables/ConfigPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"

class LoseOffer;
class Reward_Part;
class Reward_PartNew;

class LoseOfferPartItemUI : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> check;
    engine::Ref<engine::ui::Button> buttonFree;
    engine::Ref<engine::ui::Button> buttonCoin;
    engine::Ref<engine::ui::Image> imgStatIcon;
    engine::Ref<engine::ui::Text> textInfo;
    engine::Ref<engine::ui::Text> textCoinValue;
    std::string spriteDmg;
    std::string spriteHp;
    engine::Ref<Reward_Part> rewardPart;
    engine::Ref<Reward_PartNew> rewardPartNew;
    KF_FIELDS(LoseOfferPartItemUI, check, buttonFree, buttonCoin, imgStatIcon, textInfo, textCoinValue, spriteDmg,
              spriteHp, rewardPart, rewardPartNew)

    ConfigPart config;
    int _price = 0;

    void SetData(const ConfigPart& config, LoseOffer* loseOffer);
    void OnBuyCoin();
    void OnBuyAds();
    void OnBuySuccess();

protected:
    void Awake() override;

private:
    engine::Ref<LoseOffer> _loseOffer;
    bool mTaken = false;
};
