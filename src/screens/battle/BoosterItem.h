#pragma once
// One booster card of the booster popup: its owned count, its take button (caption "Use" or "Free", the ad
// icon when only an ad can pay), the tick once taken, its description and its animator ("Default", "Show",
// "Highlight").
#include "data/tables/ConfigBooster.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

class BoosterItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::Animator> animBooster;
    engine::Ref<engine::ui::Button> buttonBooster;
    engine::Ref<KFramework::LocalizedText> textRemain;
    engine::Ref<KFramework::LocalizedText> textClaim;
    engine::Ref<engine::ui::Image> imgAds;
    engine::Ref<engine::ui::Image> imgTickDone;
    engine::Ref<KFramework::LocalizedText> textContentBooster;
    KF_FIELDS(BoosterItem, rectTransform, animBooster, buttonBooster, textRemain, textClaim, imgAds, imgTickDone,
              textContentBooster)

    inline static const std::string AnimDefault = "Default";
    inline static const std::string AnimShow = "Show";
    inline static const std::string AnimHighlight = "Highlight";

    const ConfigBoosterRecord* config = nullptr;
    bool canUseBooster = false;

    void UpdateUI();
    void SetHightLightAnim();
    BoosterType Type() const { return config ? config->boosterType : BoosterType::None; }
    // The animator state it plays now ("" without one).
    std::string AnimState() const;
};
