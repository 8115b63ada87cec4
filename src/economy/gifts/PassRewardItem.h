#pragma once
// One multiplier segment under the win screen's swinging arrow: its outline fades in while selected.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"

class PassRewardItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Graphic> imgOutline;
    engine::Ref<engine::ui::Text> textPass;
    int multiReward = 1;
    KF_FIELDS(PassRewardItem, imgOutline, textPass, multiReward)

    int GetMultiReward() const { return multiReward; }
    void UpdateUI(bool status);
    bool Selected() const { return mSelected; }

protected:
    void Awake() override;

private:
    bool mSelected = false;
};
