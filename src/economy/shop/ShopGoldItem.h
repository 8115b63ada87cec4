#pragma once
// One item of the shop's gold tab. The free-gold item ("gold01") gives 50 coins for a rewarded ad, plus a
// one-time bonus of 30 on the first free-coin ad of the game; the other gold items are shown only (no pack
// is sold for money).
#include <string>

#include "data/record/ShopPackCatalogue.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

class ShopGoldItem : public KFramework::BaseUIComp {
public:
    inline static const std::string FreeGold = "gold01";
    static constexpr int FreeCoins = 50;

    std::string packageName;
    engine::Ref<KFramework::LocalizedText> textTitle;
    engine::Ref<engine::GameObject> areaBonus;
    engine::Ref<engine::ui::Image> imgTextBonus;
    engine::Ref<engine::ui::Text> textAmountBonus;
    engine::Ref<engine::ui::Text> textAmount;
    engine::Ref<engine::ui::Button> buttonAds;
    KF_FIELDS(ShopGoldItem, packageName, textTitle, areaBonus, imgTextBonus, textAmountBonus, textAmount, buttonAds)

    bool isFreeGold = false;
    const ShopPackInfo* packageInfo() const;
    int totalAmount() const { return mTotal; }

    // Reads the pack's entry; an item whose pack is not in the list is hidden.
    void SetData();
    void UpdateUI();
    void OnWatchAds();

protected:
    void Awake() override;

private:
    int mTotal = 0;
};
