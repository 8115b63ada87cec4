#pragma once
// "Popup/IAPPackPopup": a showcase of one pack at a time, browsed with arrows (each new pack fades in on the
// next content page). The first pack is the first name twice as often as each other one. Push with [action]
// or nothing; the action runs after the popup has closed.
#include <string>
#include <vector>

#include "data/record/ShopPackCatalogue.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "framework/ui/widgets/LocalizedText.h"

class IAPPackPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/IAPPackPopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> arrayCanvasContent;
    std::vector<engine::Ref<KFramework::LocalizedText>> arrayTextTitle;
    std::vector<engine::Ref<engine::ui::Image>> arrayImgPack;
    engine::Ref<engine::ui::Text> textAmountBonus;
    engine::Ref<engine::ui::Button> buttonArrowPrevious;
    engine::Ref<engine::ui::Button> buttonArrowNext;
    engine::Ref<engine::ui::Button> buttonClose;
    engine::Ref<engine::ui::Button> buttonAds;
    KF_FIELDS_DERIVED(IAPPackPopup, KFramework::BaseUIMenu, eventAnimator, arrayCanvasContent, arrayTextTitle,
                      arrayImgPack, textAmountBonus, buttonArrowPrevious, buttonArrowNext, buttonClose, buttonAds)

    const ShopPackInfo* packageInfo() const;
    const std::string& packageName() const { return mPackageName; }
    bool mIsInit = false;
    int mIndexPack = 0;
    int mIndexContent = 0;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void OnPrevious();
    void OnNext();
    void OnClose();
    // The first pack of a showing for a draw from -1 to n - 1.
    static int FirstPack(int draw, int packs);

protected:
    void Awake() override;

private:
    void Select(int index);
    KFramework::UIAction mAction;
    std::string mPackageName;
    bool mClosing = false;
};
