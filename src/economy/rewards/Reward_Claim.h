#pragma once
// The claim strip of the offer popup: shows what a pack gave (one reward in the middle group, more in the
// three groups, a group without a reward hidden), plays its clip and then closes the screen it sits on.
#include <string>
#include <vector>

#include "data/tables/LevelOfferInfo.h"
#include "economy/rewards/Reward_Group.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ui/BaseUIComp.h"

class Reward_Claim : public KFramework::BaseUIComp {
public:
    inline static const std::string ClipOne = "OfferPopup REWARDCLAIM_1Show";
    inline static const std::string ClipMany = "OfferPopup REWARDCLAIM_2Show";

    std::vector<engine::Ref<Reward_Group>> RewardGroup; // three groups, left to right
    engine::Ref<engine::ClipPlayer> animation;
    KF_FIELDS(Reward_Claim, RewardGroup, animation)

    void SetData(const std::vector<OfferRewardInfoItem>& rewards);
    // The length of a clip of a player's library, 0 when there is none.
    static float ClipLength(const engine::ClipPlayer* player, const std::string& clip);

private:
    engine::Routine CRCloseAfter(float seconds);

    std::vector<OfferRewardInfo> mShown; // what the groups show, one item each
    engine::RoutineHandle mClose;
};
