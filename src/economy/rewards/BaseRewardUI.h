#pragma once
// A small view that shows one offer reward entry. Its `type` says which kind of entry it shows, so a
// Reward_Group can switch on the one view that fits an entry. Templates write it as "kind" ("type" names
// the component there).
#include "data/tables/LevelOfferInfo.h"
#include "engine/data/Reflect.h"
#include "framework/ui/BaseUIComp.h"

class BaseRewardUI : public KFramework::BaseUIComp {
public:
    OfferRewardType type = OfferRewardType::Coin;
    static constexpr auto Fields() { return std::make_tuple(engine::MakeField("kind", &BaseRewardUI::type)); }

    virtual void SetData(const OfferRewardInfoItem& /*entry*/) {}
    virtual void SetType() {}
};
