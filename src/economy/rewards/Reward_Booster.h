#pragma once
// Shows a booster: the icon of its ConfigBooster row and the localised name of its kind. The entry's value
// is the kind's name ("HP", "DMG", "MP", "JS"); anything else is logged and the view keeps its picture.
#include "economy/rewards/BaseRewardUI.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "framework/ui/widgets/LocalizedText.h"

class Reward_Booster : public BaseRewardUI {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<KFramework::LocalizedText> textName;
    KF_FIELDS_DERIVED(Reward_Booster, BaseRewardUI, icon, textName)

    void SetData(const OfferRewardInfoItem& entry) override;
};
