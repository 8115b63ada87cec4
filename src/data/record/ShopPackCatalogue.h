#pragma once
// The shop's pack list as the player record and the run state see it: which packs exist, what each grants,
// and which the player already owns. The shop fills it and supplies the two grants that live in the shop
// (the premium battle pass and double coins); the record asks it when a pack is claimed for ads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "data/record/RewardData.h"
#include "engine/data/Reflect.h"

struct ShopPackReward {
    std::string name; // "part", "character", "universalpack", "removeads", "gold", "battlepass", "doublegold"
    int amount = 0;

    KF_FIELDS(ShopPackReward, name, amount)
};

struct ShopPackInfo {
    std::string packageName;
    std::vector<ShopPackReward> rewards;
    RewardData bonus;
    // Rewarded ads that claim the pack during the watch-ads promotion.
    int priceAds = 0;
    std::string title{}; // localisation term of the pack's name
    std::string icon{};  // sprite

    KF_FIELDS(ShopPackInfo, packageName, rewards, bonus, priceAds, title, icon)
};

class ShopPackCatalogue {
public:
    // The catalogue in use; null until the shop provides one.
    static ShopPackCatalogue* I();
    static void SetInstance(std::shared_ptr<ShopPackCatalogue> catalogue);
    static void ResetForTests();

    // Raised after the owned flags were refreshed (a pack claimed, a part bought from the part list).
    inline static GameEvent<> EventOnPackRefreshed{"EventOnPackRefreshed"};

    void SetPacks(std::vector<ShopPackInfo> packs);
    const std::vector<ShopPackInfo>& Packs() const { return mPacks; }

    bool IsKnownPack(const std::string& packName) const { return FindPack(packName) != nullptr; }
    const ShopPackInfo* FindPack(const std::string& packName) const;
    // Owned: the pack grants at least one part, character, universal pack or ad removal, and the player holds
    // every one of them. Coins and other entries neither count nor block.
    bool IsOwnedPack(const std::string& packName) const;
    // The owned flag as of the last refresh (what the shop shows).
    bool IsOwnedCached(const std::string& packName) const;

    // Shop-side grants; a grant the shop has not supplied is logged and skipped.
    std::function<void(bool fromAds)> GrantPremiumBattlePass;
    std::function<void()> GrantDoubleGold;

    // Recomputes the owned flags and raises EventOnPackRefreshed.
    void RefreshOwned();

private:
    std::vector<ShopPackInfo> mPacks;
    std::vector<std::string> mOwned;
};
