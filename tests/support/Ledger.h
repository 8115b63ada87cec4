#pragma once
// The player's holdings for money tests: coins, diamonds, boosters, unlocked parts and the claim flags of the
// daily screens, the battle pass and the fight gift. Take one before a step and compare the change after it:
//
//   kftest::Ledger before = kftest::Ledger::Take();
//   ... claim ...
//   EXPECT_EQ(kftest::Ledger::Take() - before, kftest::LedgerDelta().Coins(700).Flags({"+daily[2]"}));
//
// A flag change reads "+name" when it turned on and "-name" when it turned off; lists are compared entry by
// entry (an entry missing on one side counts as off).
#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"

namespace kftest {

struct LedgerDelta {
    int coins = 0;
    int diamonds = 0;
    std::array<int, 4> boosters{}; // HP, DMG, MP, JS
    std::vector<int> partsUnlocked;
    std::vector<int> partsLocked;
    std::vector<std::string> flags;

    bool operator==(const LedgerDelta&) const = default;
    bool Empty() const { return *this == LedgerDelta{}; }

    // The expected change, built up: LedgerDelta().Coins(300).Unlocked({14}).Flags({"+daily[2]"}).
    LedgerDelta& Coins(int v) { coins = v; return *this; }
    LedgerDelta& Diamonds(int v) { diamonds = v; return *this; }
    LedgerDelta& Boosters(int hp, int dmg, int mp, int js) { boosters = {hp, dmg, mp, js}; return *this; }
    LedgerDelta& Booster(int kind, int v) { boosters.at(static_cast<size_t>(kind)) = v; return *this; }
    LedgerDelta& Unlocked(std::vector<int> ids) { partsUnlocked = std::move(ids); return *this; }
    LedgerDelta& Locked(std::vector<int> ids) { partsLocked = std::move(ids); return *this; }
    LedgerDelta& Flags(std::vector<std::string> f) { flags = std::move(f); return *this; }
};

inline void PrintTo(const LedgerDelta& d, std::ostream* os) {
    *os << "{coins " << d.coins << ", diamonds " << d.diamonds << ", boosters [" << d.boosters[0] << " "
        << d.boosters[1] << " " << d.boosters[2] << " " << d.boosters[3] << "], parts +[";
    for (int p : d.partsUnlocked) *os << p << " ";
    *os << "] -[";
    for (int p : d.partsLocked) *os << p << " ";
    *os << "], flags [";
    for (const auto& f : d.flags) *os << f << " ";
    *os << "]}";
}

struct Ledger {
    int coins = 0;
    int diamonds = 0;
    std::array<int, 4> boosters{};
    std::set<int> unlocked;
    std::vector<bool> daily, task, bpLevel, bpAds;
    bool grand = false;
    bool grandInWindow = false;
    bool fightGift = false;

    // The holdings now (the record and the daily block must be loaded).
    static Ledger Take() {
        Ledger l;
        const GameData& g = *GameData::I();
        l.coins = g.GetSoftCurrency();
        l.diamonds = g.GetHardCurrency();
        for (const auto& u : g.Data().partsUnlock)
            if (u && u->unlocked) l.unlocked.insert(u->partId);
        // A part without a record yet holds as its table says: a free part is owned (its record, made on the
        // first look, says so).
        if (const auto& characters = ConfigDataManager::configCharacters)
            for (const ConfigPart& p : characters->parts)
                if (p.unlockType == eUnlockType::Free && !g.FindPartUnlockSave(p.partId)) l.unlocked.insert(p.partId);
        l.bpLevel = g.Data().listClaimedBP_New_Normal;
        l.bpAds = g.Data().listClaimedBP_New_Special;
        l.grand = g.Data().isClaimedGrandRewardBP;
        l.grandInWindow = g.Data().isClaimedGrandRewardInVictory;
        l.fightGift = g.Data().canShowFightGift;
        if (const DailyRewardManager* d = DailyRewardManager::I()) {
            for (int i = 0; i < 4; ++i) l.boosters[static_cast<size_t>(i)] = d->GetBoosterCount(i);
            l.daily = d->Data().listStatusClaim;
            l.task = d->Data().listClaimTask;
        }
        return l;
    }

    LedgerDelta operator-(const Ledger& before) const {
        LedgerDelta d;
        d.coins = coins - before.coins;
        d.diamonds = diamonds - before.diamonds;
        for (size_t i = 0; i < 4; ++i) d.boosters[i] = boosters[i] - before.boosters[i];
        std::set_difference(unlocked.begin(), unlocked.end(), before.unlocked.begin(), before.unlocked.end(),
                            std::back_inserter(d.partsUnlocked));
        std::set_difference(before.unlocked.begin(), before.unlocked.end(), unlocked.begin(), unlocked.end(),
                            std::back_inserter(d.partsLocked));
        List(d.flags, "daily", before.daily, daily);
        List(d.flags, "task", before.task, task);
        List(d.flags, "bpLevel", before.bpLevel, bpLevel);
        List(d.flags, "bpAds", before.bpAds, bpAds);
        One(d.flags, "grand", before.grand, grand);
        One(d.flags, "grandInWindow", before.grandInWindow, grandInWindow);
        One(d.flags, "fightGift", before.fightGift, fightGift);
        return d;
    }

private:
    static void One(std::vector<std::string>& out, const std::string& name, bool was, bool now) {
        if (was != now) out.push_back((now ? "+" : "-") + name);
    }
    static void List(std::vector<std::string>& out, const std::string& name, const std::vector<bool>& was,
                     const std::vector<bool>& now) {
        const size_t n = std::max(was.size(), now.size());
        for (size_t i = 0; i < n; ++i) {
            const bool a = i < was.size() && was[i];
            const bool b = i < now.size() && now[i];
            One(out, name + "[" + std::to_string(i) + "]", a, b);
        }
    }
};

} // namespace kftest
