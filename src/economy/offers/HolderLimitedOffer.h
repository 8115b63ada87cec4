#pragma once
// The hub's button of the rotating main offer: shown while the offer runs and today's pack is unclaimed, with
// the offer's hero (or first part) and a countdown on the local clock, once a second. The countdown runs on a
// run-long host, so it goes on while the hub is hidden; Show replaces a running one.
#include <string>
#include <vector>

#include "data/tables/LevelOfferInfo.h"
#include "economy/rewards/BaseRewardUI.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "framework/time/DateTime.h"
#include "framework/ui/BaseUIComp.h"

class HolderLimitedOffer : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Text> textTime;
    std::vector<engine::Ref<BaseRewardUI>> holderReward;
    engine::Ref<engine::GameObject> ImgProgressBigBossBG;
    engine::Ref<engine::GameObject> buttonTransform;
    KF_FIELDS(HolderLimitedOffer, textTime, holderReward, ImgProgressBigBossBG, buttonTransform)

    const engine::RoutineHandle& _CRTick() const { return mTick; }

    void Show();
    // The first entry of a kind in the offer's items, items and entries in order; null when none.
    static const OfferRewardInfoItem* GetOfferReward(const std::vector<OfferRewardInfo>& items, OfferRewardType type);
    static std::string ToStr(const TimeSpan& left);
    bool ButtonShown() const;

private:
    static engine::Routine CRTick(engine::Ref<HolderLimitedOffer> self);
    void ShowButton(bool on);
    engine::RoutineHandle mTick;
};
