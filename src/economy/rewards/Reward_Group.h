#pragma once
// A group of reward views, one per kind of entry; SetData switches on the view for an item's entry and
// returns the entry it shows, which the caller grants. With the alternative allowed, an owned part prize is
// replaced: by the item's second entry when it has one, else in the item itself by a part to buy for coins,
// or by 100 to 500 coins when no such part is left. The item is the caller's (usually an offer table's
// record), so the replacement stays in it.
#include <vector>

#include "data/tables/LevelOfferInfo.h"
#include "economy/rewards/BaseRewardUI.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIComp.h"

class Reward_Group : public KFramework::BaseUIComp {
public:
    std::vector<engine::Ref<BaseRewardUI>> Rewards;
    engine::Ref<engine::ui::RectTransform> rectTrans;
    KF_FIELDS(Reward_Group, Rewards, rectTrans)

    // The entry shown (an entry of `info`), or null for an item without entries (every view is then hidden).
    OfferRewardInfoItem* SetData(OfferRewardInfo& info, bool enableAlternate);
    // Fills Rewards with the direct children that carry a view.
    void EditorReset();

protected:
    void Awake() override;
};
