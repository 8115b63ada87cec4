/*
 * Writes the entry's value unchanged, as text, into whichever of the two labels is set.
 */
#include "economy/rewards/Reward_Coin.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Reward_Coin)

void Reward_Coin::SetData(const OfferRewardInfoItem& entry) {
    type = OfferRewardType::Coin;
    if (textRich) textRich->SetText(entry.value);
    if (textPlain) textPlain->SetText(entry.value);
}
