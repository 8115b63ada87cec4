#pragma once
// One prize slot of the spin wheel: its reward group, the point the arrow aims at, its cumulative percent and
// the entry it holds (an entry of the offer's own record, which the spin may rewrite).
#include <string>

#include "data/tables/LevelOfferInfo.h"
#include "economy/rewards/Reward_Group.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIComp.h"

class SpinItem : public KFramework::BaseUIComp {
public:
    engine::Ref<Reward_Group> rewardGroup;
    engine::Ref<engine::ui::RectTransform> dot;
    engine::Ref<engine::ui::Image> ImgGlow;
    engine::Ref<engine::ui::Image> ImgCheck;
    std::string spriteBgPart;
    std::string spriteBgOther;
    engine::Ref<engine::ui::Image> background;
    KF_FIELDS(SpinItem, rewardGroup, dot, ImgGlow, ImgCheck, spriteBgPart, spriteBgOther, background)

    float percent = 0.0f;
    OfferRewardInfoItem* rewardInfo = nullptr;

    engine::ui::RectTransform* rectTrans() const { return engine::ui::RectTransform::Of(GetGameObject()); }
    void SetData(OfferRewardInfoItem* entry);
    void ShowCheck(bool show);
    void ResetItem() { ShowCheck(false); }
    void SetToSelected() { ShowCheck(true); }
    bool Checked() const;
};
