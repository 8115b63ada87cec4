#pragma once
// One item of the shop's pack tab: the pack's title and bonus. No pack is sold for money, so its button
// stays hidden.
#include <string>

#include "data/record/ShopPackCatalogue.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

class ShopPackItem : public KFramework::BaseUIComp {
public:
    std::string packageName;
    engine::Ref<KFramework::LocalizedText> textTitle;
    engine::Ref<engine::ui::Image> imgTextBonus;
    engine::Ref<engine::ui::Text> textAmountBonus;
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::ui::Button> buttonAds;
    KF_FIELDS(ShopPackItem, packageName, textTitle, imgTextBonus, textAmountBonus, imgIcon, buttonAds)

    const ShopPackInfo* packageInfo() const;
    // Reads the pack's entry; an item whose pack is not in the list is hidden.
    void SetData();
    void UpdateUI() {}

protected:
    void Awake() override;
};
