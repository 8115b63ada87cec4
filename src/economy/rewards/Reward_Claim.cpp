/*
 * Shows the claimed rewards in their groups, plays the matching clip and closes the enclosing menu
 * when the clip's length has passed. SetData does the whole setup and leaves a coroutine to do the
 * closing, so the clip length decides how long the strip stays up.
 */
#include "economy/rewards/Reward_Claim.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/ui/BaseUIMenu.h"

KF_REGISTER_COMPONENT(Reward_Claim)

float Reward_Claim::ClipLength(const engine::ClipPlayer* player, const std::string& clip) {
    if (!player || player->clipLibrary.empty()) return 0.0f;
    const auto library = engine::AnimationSystem::I().GetClipLibrary(player->clipLibrary);
    const engine::AnimationClipInfo* info = library ? library->Find(clip) : nullptr;
    return info ? info->length : 0.0f;
}

void Reward_Claim::SetData(const std::vector<OfferRewardInfoItem>& rewards) {
    GetGameObject()->SetActive(true);
    // Each group gets its own copy in mShown, because Reward_Group::SetData takes an item it may
    // change while the given list is const.
    mShown.assign(RewardGroup.size(), OfferRewardInfo{});
    auto show = [&](size_t group, const OfferRewardInfoItem* entry) {
        if (group >= RewardGroup.size() || !RewardGroup[group]) return;
        RewardGroup[group]->GetGameObject()->SetActive(entry != nullptr);
        if (!entry) return;
        mShown[group].rewards = {*entry};
        // The alternative is turned off: these rewards are already given, so a part the player now
        // owns must still appear as itself.
        RewardGroup[group]->SetData(mShown[group], false);
    };
    std::string clip;
    if (rewards.size() == 1) {
        show(0, nullptr);
        show(1, &rewards[0]);
        show(2, nullptr);
        clip = ClipOne;
    } else {
        // Two rewards fill groups 0 and 1 and hide group 2; an empty list hides every group.
        for (size_t i = 0; i < RewardGroup.size(); ++i) show(i, i < rewards.size() ? &rewards[i] : nullptr);
        clip = ClipMany;
    }
    if (animation) animation->Play(clip);
    // Stops the close timer of an earlier claim, which would otherwise cut this one short.
    mClose.Stop();
    // A missing player, library or clip gives a length of 0, so the menu closes after a zero wait.
    mClose = StartCoroutine(CRCloseAfter(ClipLength(animation.Get(), clip)));
}

engine::Routine Reward_Claim::CRCloseAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (auto* menu = GetGameObject()->GetComponentInParent<KFramework::BaseUIMenu>()) menu->Pop();
}
