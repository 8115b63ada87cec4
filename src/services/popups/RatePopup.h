#pragma once
// "Popup/RatePopup", opened by the hub's return chain with its completion as the one parameter. Every star
// rates at once (and lights the stars up to it), as does RATE: the rating is recorded and the store page
// opens (the setting "store.page_url", "{packageId}" replaced by "ids.package"; nothing opens while it is
// empty). Rating does not run the completion, so the chain stops there; closing runs it. The back key does
// nothing here.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

class RatePopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/RatePopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    std::vector<engine::Ref<engine::ui::Button>> arrayButtonStar;
    engine::Ref<engine::ui::Button> buttonRate;
    engine::Ref<engine::ui::Button> buttonClose;
    // Sprite names of a lit and an unlit star.
    std::string starEnable = "star_on";
    std::string starDisable = "star_off";
    KF_FIELDS_DERIVED(RatePopup, KFramework::BaseUIMenu, eventAnimator, arrayButtonStar, buttonRate, buttonClose,
                      starEnable, starDisable)

    int mIndexStar = 4;
    KFramework::UIAction mAction;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateStars(int index);
    void OnRating();
    void OnClose();
    void HandleSafeChoice() override {}

    // The store page for the settings as they are; empty when none is set.
    static std::string StorePageUrl();

protected:
    void Awake() override;
};
