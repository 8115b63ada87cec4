/*
 * Fills one pack item's title, icon and bonus from the pack its packageName names; a missing pack
 * is logged and the whole item switched off.
 */
#include "economy/shop/ShopPackItem.h"

#include "economy/offers/MainOffer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

KF_REGISTER_COMPONENT(ShopPackItem)

const ShopPackInfo* ShopPackItem::packageInfo() const { return MainOffer::PackInfo(packageName); }

void ShopPackItem::Awake() {
    if (buttonAds) buttonAds->GetGameObject()->SetActive(false);
}

void ShopPackItem::SetData() {
    const ShopPackInfo* pack = packageInfo();
    if (!pack) {
        engine::Log::Error("shop: no pack '", packageName, "' in the pack list; its item is hidden");
        GetGameObject()->SetActive(false);
        return;
    }
    if (textTitle) textTitle->SetTerm(pack->title);
    // An empty icon name keeps the sprite the item already has.
    if (imgIcon && !pack->icon.empty()) imgIcon->SetSprite(pack->icon);
    if (imgTextBonus) imgTextBonus->SetNativeSize();
    if (textAmountBonus) {
        textAmountBonus->SetText(std::to_string(pack->bonus._Amount));
        // The box is fitted to the text just set, so a bonus of 5 takes less room than 5000.
        if (auto* rect = engine::ui::RectTransform::Of(textAmountBonus->GetGameObject()))
            rect->SetWidth(textAmountBonus->PreferredWidth());
    }
}
