#pragma once
// "Popup/ShopPopup": the shop with two tabs, packs and gold (the gold tab holds the free-gold item). The
// coin bar's plus button shows on the pack tab only. Push with [action] or nothing; the action runs when
// the shop closes, before it pops.
#include <string>
#include <vector>

#include "economy/coins/TopBar.h"
#include "economy/shop/ShopGoldItem.h"
#include "economy/shop/ShopPackItem.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

enum class eShopType : int { Pack = 0, Gold = 1, Length = 2 };

class ShopPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/ShopPopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<TopBar> topBar;
    std::vector<engine::Ref<ShopPackItem>> arrayPackItem;
    std::vector<engine::Ref<ShopGoldItem>> arrayGoldItem;
    std::vector<engine::Ref<engine::ui::Button>> arrayButtonTap;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> arrayCanvasHolder;
    engine::Ref<engine::ui::Button> buttonClose;
    KF_FIELDS_DERIVED(ShopPopup, KFramework::BaseUIMenu, eventAnimator, topBar, arrayPackItem, arrayGoldItem,
                      arrayButtonTap, arrayCanvasHolder, buttonClose)

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void CheckShowShopType(eShopType type);
    void UpdateUI();
    void OnClose();
    eShopType ShownTab() const { return mTab; }

protected:
    void Awake() override;

private:
    KFramework::UIAction mAction;
    eShopType mTab = eShopType::Pack;
    bool mClosing = false;
};
