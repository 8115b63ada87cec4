// The economy's checks: boosters, daily rewards and tasks, fight gifts, the coin flight, part poses in menus,
// the battle pass and the offers.
#include "data/tables/TableChecker.h"

#include <algorithm>
#include <optional>

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/TextParse.h"
#include "framework/time/TimeSpan.h"

namespace tablechecks {

namespace {

// Reads the table without a null test, as the other checks here do; CheckEconomyTables calls each
// one only when its table is set.
void CheckBoosters(TableChecker& c) {
    const auto& t = *ConfigDataManager::configBooster;
    const std::string f = File("DataTable/ConfigBooster");
    // NUM serves as the count of kinds. A wrong count does not end the check, so the rows present
    // are still examined one by one.
    if (t.records.size() != static_cast<size_t>(BoosterType::NUM)) c.Error(f, "$.records", "one booster per kind: HP, DMG, MP, JS");
    for (size_t i = 0; i < t.records.size(); ++i) {
        // A booster's position must equal its kind number, so swapping two rows gives two errors,
        // one for each misplaced row.
        if (static_cast<size_t>(t.records[i].boosterType) != i) c.Error(f, Idx("$.records", i) + ".boosterType", "record i is booster kind i");
        if (t.records[i].arrayAmountPercent.empty()) c.Error(f, Idx("$.records", i) + ".arrayAmountPercent", "a booster needs a strength");
    }
}

// A daily row's coins, optional part and the part's substitute. A task grants its part or its coins, so a
// part task needs no coins.
template <class Row>
void CheckDailyPrizes(TableChecker& c, const std::string& f, const std::string& p, const Row& r, bool partTask = false) {
    // The last argument lets the reward be absent. Daily rewards leave partTask false and so need
    // coins on each row; a task row may omit them only when its rewardPart is of type PART.
    c.Reward(f, p + ".rewardGold", r.rewardGold, partTask && r.rewardPart._Type == RewardType::PART);
    c.Reward(f, p + ".rewardPart", r.rewardPart, true);
    // The substitute is checked together with the part it stands in for, so both are passed.
    c.Alternative(f, p + ".rewardAlternative", r.rewardPart, r.rewardAlternative);
}

// The number of days is free as long as there is at least one; each row must carry coins, while
// its part is optional.
void CheckDailyRewards(TableChecker& c) {
    const auto& t = *ConfigDataManager::configDailyReward;
    const std::string f = File("DataTable/ConfigDailyReward");
    if (t.records.empty()) c.Error(f, "$.records", "at least one day");
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        CheckDailyPrizes(c, f, p, r);
    }
}

void CheckDailyTasks(TableChecker& c) {
    const auto& t = *ConfigDataManager::configDailyTask;
    const std::string f = File("DataTable/ConfigDailyTask");
    // This count and the position test below together demand exactly one row per task type, in
    // enum order.
    if (t.records.size() != static_cast<size_t>(eDailyTaskType::Num)) c.Error(f, "$.records", "one task per task type");
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (static_cast<size_t>(r.taskType) != i) c.Error(f, p + ".taskType", "row i is the task of type i");
        if (r.targetPointReward <= 0) c.Error(f, p + ".targetPointReward", "a target above 0");
        // Passing true marks these rows as tasks, which relaxes the coin requirement for rows that
        // grant a part.
        CheckDailyPrizes(c, f, p, r, true);
    }
}

void CheckFightGifts(TableChecker& c) {
    const auto& t = *ConfigDataManager::configFightGift;
    const std::string f = File("DataTable/ConfigFightGift");
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        // Levels must strictly increase, which also rules out duplicates: 3, 7, 7 is reported at
        // the third row. The i > 0 test keeps the first row from reading a predecessor.
        if (r.level < 1 || (i > 0 && r.level <= t.records[i - 1].level)) c.Error(f, p + ".level", "levels from 1, growing");
        c.Reward(f, p + ".rewardData", r.rewardData, false);
        c.Alternative(f, p + ".rewardDataAlternative", r.rewardData, r.rewardDataAlternative);
    }
}

// Guards what ConfigMoveCoin::GetForAmount relies on: a row for amount 0 and rows sorted by
// targetAmount.
void CheckMoveCoins(TableChecker& c) {
    const auto& t = *ConfigDataManager::configMoveCoin;
    const std::string f = File("DataTable/ConfigMoveCoin");
    // The emptiness test must come first, since records[0] does not exist in an empty table. With
    // a first target of 0, no amount from 0 up needs the fallback to record 0.
    if (t.records.empty() || t.records[0].targetAmount != 0) c.Error(f, "$.records", "the first record serves every amount from 0");
    // Collects the largest coin count of any row for the comparison with lengthSpawnAwake after
    // the loop.
    size_t most = 0;
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        // GetForAmount keeps the last row that fits, so order decides the result: with targets 0,
        // 50, 10, amount 60 would get the row for 10 instead of the one for 50.
        if (i > 0 && r.targetAmount <= t.records[i - 1].targetAmount) c.Error(f, p + ".targetAmount", "amounts grow from record to record");
        // Equal ends are accepted, giving a range of a single value. An error names the row but
        // not which of the five ranges is reversed.
        for (const auto* range : {&r.areaRandomSpawnInitX, &r.areaRandomSpawnInitY, &r.areaRandomPosMiddleMoveX,
                                  &r.areaRandomPosMiddleMoveY, &r.randomPlusScale})
            if (range->x > range->y) c.Error(f, p, "a range runs from its x up to its y");
        if (r.listMoveCoinInfo.empty()) c.Error(f, p + ".listMoveCoinInfo", "at least one coin");
        most = std::max(most, r.listMoveCoinInfo.size());
    }
    // Rows with 5, 8 and 12 coins need at least 12 here. Casting the size to a signed type keeps
    // the comparison signed, so a negative lengthSpawnAwake is reported rather than turning into a
    // huge number.
    if (t.lengthSpawnAwake < static_cast<int32_t>(most)) c.Error(f, "$.lengthSpawnAwake", "fewer coins made up front than a flight uses");
    if (t.durationCounterCurrency <= 0) c.Error(f, "$.durationCounterCurrency", "a duration above 0");
}

// Requires a plain pose, with every view flag false, for each of the six slots; poses for flagged
// views are not demanded.
void CheckPartPoses(TableChecker& c) {
    const auto& t = *ConfigDataManager::configPosAndSizePartUI;
    const std::string f = File("DataTable/ConfigPosAndSizePartUI");
    for (int type = 0; type < 6; ++type)
        if (!t.GetPose(static_cast<ePartType>(type), false, false, false, false))
            c.Error(f, "$.records", std::string("no pose for slot ") + std::string(EnumName(static_cast<ePartType>(type))));
    const auto parts = ConfigDataManager::configCharacters->parts.size();
    // Part ids are positions in the part table, so the valid range is 0 to parts - 1. An entry
    // left at the default partId of -1 is reported, and testing for negatives first keeps the cast
    // meaningful.
    for (size_t i = 0; i < t.specialParts.size(); ++i)
        if (t.specialParts[i].partId < 0 || static_cast<size_t>(t.specialParts[i].partId) >= parts)
            c.Error(f, Idx("$.specialParts", i) + ".partId", "no such part");
}

// Ties the pass to the big bosses: a season's id is the boss's position in configBigBossInfo, and
// several rows with the same id form the columns of one season.
void CheckBattlePass(TableChecker& c) {
    const auto& t = *ConfigDataManager::configBattlePassNew;
    const std::string f = File("DataTable/ConfigBattlePassNew");
    const auto& bosses = ConfigDataManager::configBigBossInfo->records;
    // Goes from bosses to seasons, finding bosses without any row; the loop below goes the other
    // way and finds rows without a boss.
    for (size_t season = 0; season < bosses.size(); ++season)
        if (t.GetSeason(static_cast<int32_t>(season)).empty())
            c.Error(f, "$.records", "no season for big boss " + std::to_string(season) + " " + Q(bosses[season].nameBigBoss));
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        // Equal ids are fine because a season spans several rows: 0, 0, 1 passes, while 0, 1, 0 is
        // reported at the third row.
        if (i > 0 && r.id < t.records[i - 1].id) c.Error(f, p + ".id", "seasons in order");
        // The range test comes before the name comparison, which indexes bosses with the same id.
        if (r.id < 0 || static_cast<size_t>(r.id) >= bosses.size()) c.Error(f, p + ".id", "no big boss " + std::to_string(r.id));
        else if (bosses[static_cast<size_t>(r.id)].nameBigBoss != r.nameBigBoss)
            c.Error(f, p + ".nameBigBoss", "the season of " + Q(bosses[static_cast<size_t>(r.id)].nameBigBoss) + " names " + Q(r.nameBigBoss));
        // An unreadable limit yields no value, so that is tested before the hours are read; a
        // readable limit of zero is rejected too.
        if (!r.LimitHours() || *r.LimitHours() <= 0) c.Error(f, p + ".limitTime", "days and hours as two whole numbers joined by ':'");
        // Progress is compared only within a season and may start over in the next one: 10, 20 for
        // season 0 followed by 5 for season 1 passes.
        if (i > 0 && r.id == t.records[i - 1].id && r.tagetProgress <= t.records[i - 1].tagetProgress)
            c.Error(f, p + ".tagetProgress", "a season's columns need growing progress");
        for (size_t k = 0; k < r.listRewardDataAds.size(); ++k) c.Reward(f, Idx(p + ".listRewardDataAds", k), r.listRewardDataAds[k], false);
        c.Reward(f, p + ".rewardDataLevel", r.rewardDataLevel, false);
        for (size_t k = 0; k < r.listRewardDataGrand.size(); ++k)
            c.Reward(f, Idx(p + ".listRewardDataGrand", k), r.listRewardDataGrand[k], false);
    }
}

// Serves both offer tables. With main set it also checks duration and pack cycle and reads
// configShowOffer, so the caller must make sure that table is loaded as well as the characters.
void CheckOffers(TableChecker& c, const ConfigOffer& t, const std::string& path, bool main) {
    const std::string f = File(path);
    const auto& parts = ConfigDataManager::configCharacters->parts;
    const auto heroes = ConfigDataManager::configCharacters->characters.size();
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& o = t.records[i];
        const std::string p = Idx("$.records", i);
        // A value without an enum name is one that no enumerator covers.
        if (EnumName(o.popupType).empty()) c.Error(f, p + ".popupType", "not an offer layout");
        if (o.popupType != PopupType::NONE && o.items.empty()) c.Error(f, p + ".items", "an offer shown to the player needs items");
        // Percents are optional, but when given they pair with items by position, so the two lists
        // must have equal length.
        if (!o.percents.empty() && o.percents.size() != o.items.size()) c.Error(f, p + ".percents", "one percent per item");
        if (main) {
            // Read with the game's own time-span reader.
            auto span = TimeSpan::Parse(o.duration);
            // Text that does not parse gives no span, so that is tested before Ticks is read.
            if (!span || span->Ticks() <= 0) c.Error(f, p + ".duration", "a time span d.hh:mm:ss above 0");
            // The offer's level is the key into ConfigShowOffer; the texts must match for the
            // rotation to have its packs.
            if (!ConfigDataManager::configShowOffer->GetRecord(o.level))
                c.Error(f, p + ".level", "no pack cycle in DataTable/ConfigShowOffer for " + Q(o.level));
        }
        for (size_t k = 0; k < o.items.size(); ++k) {
            const auto& item = o.items[k];
            if (item.rewards.empty()) c.Error(f, Idx(p + ".items", k), "an item needs its prize");
            for (size_t e = 0; e < item.rewards.size(); ++e) {
                const auto& entry = item.rewards[e];
                const std::string ep = Idx(Idx(p + ".items", k) + ".rewards", e);
                // Parsed once for all kinds, though only the numeric ones use it; a booster's
                // value is a name, so an empty result is no error there.
                auto n = TextParse::ParseInt32(entry.value);
                switch (entry.rewardType) {
                case OfferRewardType::Part:
                    // The value is a part id, which is a position in the part table; the checks
                    // run from parsed, to not negative, to below the size.
                    if (!n || *n < 0 || static_cast<size_t>(*n) >= parts.size()) c.Error(f, ep + ".value", "no part " + Q(entry.value));
                    break;
                case OfferRewardType::Char:
                    if (!n || *n < 0 || static_cast<size_t>(*n) >= heroes) c.Error(f, ep + ".value", "no hero " + Q(entry.value));
                    break;
                case OfferRewardType::Coin:
                case OfferRewardType::Ads:
                    if (!n || *n <= 0) c.Error(f, ep + ".value", "an amount above 0");
                    break;
                case OfferRewardType::Booster:
                    // None and NUM are refused by name, since being enumerators does not make them
                    // boosters that can be granted.
                    if (!EnumFromName<BoosterType>(entry.value) || entry.value == "None" || entry.value == "NUM")
                        c.Error(f, ep + ".value", Q(entry.value) + " is not a booster (HP, DMG, MP, JS)");
                    break;
                default: c.Error(f, ep + ".rewardType", "not an offer reward kind");
                }
            }
        }
    }
    // Only the main rotation must have entries; the level offers may be empty.
    if (main && t.records.empty()) c.Error(f, "$.records", "the main offer rotation needs offers");
}

// Checks each cycle's length and that its pack names are known. The same pack may appear on
// several days.
void CheckShowOffer(TableChecker& c) {
    const auto& t = *ConfigDataManager::configShowOffer;
    const std::string f = File("DataTable/ConfigShowOffer");
    const auto& packs = GlobalInfo::DefaultPackageNames;
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.listOfferInfo.size() != 7) c.Error(f, p + ".listOfferInfo", "one pack per day of the 7-day cycle");
        // Runs over the days actually present, so a cycle of the wrong length still gets its names
        // checked.
        for (size_t k = 0; k < r.listOfferInfo.size(); ++k)
            if (std::find(packs.begin(), packs.end(), r.listOfferInfo[k].packageName) == packs.end())
                c.Error(f, Idx(p + ".listOfferInfo", k) + ".packageName", "no pack named " + Q(r.listOfferInfo[k].packageName));
    }
}

} // namespace

// Runs each check only if the tables it reads are set, so a partly loaded set of tables can still
// be examined without following a null pointer.
void CheckEconomyTables(TableChecker& c) {
    using M = ConfigDataManager;
    // These three need no hero or part data, so they run before the return below and still report
    // when the characters table is absent.
    if (M::configBooster) CheckBoosters(c);
    if (M::configMoveCoin) CheckMoveCoins(c);
    if (M::configShowOffer) CheckShowOffer(c);
    // The rest names parts and heroes.
    if (!M::configCharacters) return;
    if (M::configDailyReward) CheckDailyRewards(c);
    if (M::configDailyTask) CheckDailyTasks(c);
    if (M::configFightGift) CheckFightGifts(c);
    if (M::configPosAndSizePartUI) CheckPartPoses(c);
    // Needs the boss table too, because season ids and names are compared with it.
    if (M::configBattlePassNew && M::configBigBossInfo) CheckBattlePass(c);
    if (M::configOffer) CheckOffers(c, *M::configOffer, "DataTable/ConfigOffer", false);
    // The main table also needs configShowOffer, where each offer's level is looked up; the level
    // offers above do not.
    if (M::configOfferMain && M::configShowOffer) CheckOffers(c, *M::configOfferMain, "DataTable/ConfigOfferMain", true);
}

} // namespace tablechecks
