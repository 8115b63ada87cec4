/*
 * Turns the outcome of a story battle into changes of the player's progress. ReadBook copies the
 * saved record and the run-wide flags into a StoryBook, CurrentContext gathers the tables, the
 * time and the kind of fight, the Apply and Count functions change only that copy, and WriteBook
 * stores the differences. Story levels and big-boss fights share the book but keep separate loss
 * counters, and both can open a battle pass season through StartSeason. The remaining functions
 * pick menus, animations, offers and countdown cues from their arguments.
 */
#include "screens/results/StoryResults.h"

#include <algorithm>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBattlePassNew.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigFightGift.h"
#include "engine/core/Log.h"
#include "framework/time/TimeServer.h"
#include "framework/time/TimeSpan.h"
#include "framework/util/Utility.h"
#include "services/tracking/GameTracking.h"

namespace {

// A table that is not loaded counts as having no gift, so callers may pass the context's pointer
// unchecked.
bool HasFightGift(const ConfigFightGift* gifts, int level) {
    if (!gifts) return false;
    return std::any_of(gifts->records.begin(), gifts->records.end(),
                       [level](const ConfigFightGiftRecord& r) { return r.level == level; });
}

bool IsPart(const ConfigShowNpcOnMatchRecord& r) { return r.reward._Type == RewardType::PART; }
bool IsCoin(const ConfigShowNpcOnMatchRecord& r) { return r.reward._Type == RewardType::COIN; }

// The index of the big-boss table after one more boss, held at the last one.
int NextBigBoss(int index, int count) { return index + 1 < count ? index + 1 : index; }

} // namespace

// ---- the win ------------------------------------------------------------------------------------------------

StoryResults::WinCase StoryResults::CaseOf(const StoryBook& book, const StoryContext& ctx) {
    // An ordinary level is B whatever the event flag says. A big-boss fight is A while the boss
    // event is enabled and C when it is not; ApplyWin gives C nothing beyond the win record.
    if (!ctx.bigBossFight) return WinCase::B;
    return book.enableEventBigBoss ? WinCase::A : WinCase::C;
}

// Changes the book in memory; nothing is stored until WriteBook. The case is taken before any flag
// changes, because B can switch on the same event flag that CaseOf reads.
StoryResults::WinCase StoryResults::ApplyWin(StoryBook& b, const StoryContext& ctx) {
    ++b.winRecord;
    const WinCase which = CaseOf(b, ctx);
    if (which == WinCase::A) {
        b.winCounter = 0;
        b.loseCounter = 0;
        // Must be cleared here: the season start in case B requires this flag to be false when the
        // level counter moves on to remainder 1.
        b.canShowBigBossPopup = false;
        b.indexBigBoss = NextBigBoss(b.indexBigBoss, ctx.bigBossCount);
        b.canFightBigBoss = false;
        // Resumes the level counting that case B stops when a boss becomes due.
        b.canCounterLevelBigBoss = true;
        // The first boss replaces the level counter with a fixed start. Later bosses leave it
        // parked where it stopped, so with a period of 5 a counter held at 10 becomes 11 on the
        // next story win, and remainder 1 opens the new season.
        if (b.canShowFirstBoss) {
            b.canShowFirstBoss = false;
            b.levelCounterBigBoss = FirstBossCounterAfterWin;
        }
        b.haveDeffentBigBoss = true;
        b.haveDeffentAssigned = true;
        b.counterShowBigBossPopup = 0;
        b.levelCounterSeason = 1;
        b.canShowBigBossPopupWhenUserDontPlay = false;
        b.canShowBP_New = false;
        b.isClaimedGrandRewardBP = true;
    } else if (which == WinCase::B) {
        // L is the progress after this win: with 8 levels done, L is 9. The thresholds below are
        // tested against L, not against the old progress.
        const int L = b.storyProgress + 1;
        ++b.winCounter;
        b.loseCounter = 0;
        b.storyProgress = L;
        // Tested with >= and a flag rather than ==, so a player already past level 9 without the
        // battle pass still gets it on the next win, and gets it once.
        if (L >= 9 && !b.isEnableEventBP_New) {
            b.isEnableEventBP_New = true;
            b.isClaimedGrandRewardBP = false;
            b.canShowBP_New = true;
            StartSeason(b, ctx);
        }
        // Comes before the counting below, so the win that enables the event can already count
        // towards the first boss. ApplySkip does not enable it, and >= lets a player who skipped
        // level 2 catch up on a later win.
        if (L >= 2 && !b.enableEventBigBoss) b.enableEventBigBoss = true;
        if (b.enableEventBigBoss && b.canCounterLevelBigBoss) {
            ++b.levelCounterBigBoss;
            b.haveDeffentBigBoss = false;
            b.haveDeffentAssigned = true;
            b.counterShowBigBossPopup = 0;
            b.canShowBigBossPopupWhenUserDontPlay = false;
        } else if (b.enableEventBigBoss) {
            // A boss is waiting: the third win without fighting it reminds the player.
            if (++b.counterShowBigBossPopup == 3) {
                // Starting again from zero makes the reminder repeat: it is raised on the third
                // waiting win, then on the sixth.
                b.canShowBigBossPopupWhenUserDontPlay = true;
                b.counterShowBigBossPopup = 0;
            }
        }
        // The period depends on whether the first boss is still to come, so it is read from the
        // book's current flag. Remainder 1 opens a new round with fresh rewards, remainder 0 makes
        // a boss due.
        const int period = Period(b.canShowFirstBoss);
        if (b.levelCounterBigBoss % period == 1 && !b.canShowBigBossPopup) {
            b.canShowBigBossPopup = true;
            b.isClaimedGrandRewardBP = false;
            b.clearClaimsBP = true;
            if (b.isEnableEventBP_New) {
                b.canShowBP_New = true;
                // Can be the second StartSeason call of one win. It repeats the same values, as
                // neither the context's time nor the boss index changes in between.
                StartSeason(b, ctx);
            }
        }
        // The counting flag keeps this from running again while a boss waits: the counter then
        // stands still at remainder 0, and without the flag each win would raise the popup anew.
        if (b.levelCounterBigBoss % period == 0 && b.enableEventBigBoss && b.canCounterLevelBigBoss) {
            b.canShowBigBossPopup = true;
            b.canCounterLevelBigBoss = false;
        }
        if (L == 3) b.needShowDifficultPopup = true;
        if (L == 14) b.canShowInitDailyTask = true;
        // Looks one level ahead: after winning level 4, L is 4 and the gift table is searched for
        // level 5, the one to be played next.
        b.canShowFightGift = HasFightGift(ctx.fightGift, L + 1);
        if (b.isEnableEventBP_New) {
            // The win that switches the battle pass on is counted too, since the flag was set
            // earlier in this branch.
            ++b.levelCounterSeason;
            b.backupLevelCounterSeason = b.levelCounterSeason;
        }
        // Below level 12 the flag keeps its old value; from there on each win sets it or clears it
        // by the tutorial step.
        if (L >= 12) b.canShowPopupIAP = ctx.stepTutorialEditHero >= 6;
        b.trackReachBattlePass = true;
    }
    return which;
}

// Needs indexBigBoss to be up to date, as it selects the season. The start time is set even when
// no length is found; the end time then stays as it was.
void StoryResults::StartSeason(StoryBook& b, const StoryContext& ctx) {
    b.startTimeBP = ctx.nowFileTime;
    b.seasonStarted = true;
    // The season is one behind the boss index: index 3 gives season 2, while 0 and 1 both give
    // season 0. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    const int id = std::clamp(b.indexBigBoss - 1, 0, std::max(b.indexBigBoss, 0));
    const ConfigBattlePassNewRecord* record = nullptr;
    if (ctx.battlePass) {
        auto season = ctx.battlePass->GetSeason(id);
        if (!season.empty()) record = season.front();
    }
    const std::optional<int64_t> hours = record ? record->LimitHours() : std::nullopt;
    if (!hours) {
        engine::Log::Warning("battle pass: ", record ? "season " + std::to_string(id) + " has no \"days:hours\" length"
                                                     : "no record for season " + std::to_string(id),
                             "; the season keeps its old end");
        return;
    }
    b.endTimeBP = b.startTimeBP + *hours * TimeSpan::TicksPerHour;
}

// Expects the book as ApplyWin left it, and the boss index saved before that call; comparing the
// two shows whether the win moved on to another boss.
StoryResults::BackMenu StoryResults::BackMenuAfterWin(const StoryBook& after, const StoryContext& ctx,
                                                     const ConfigShowNpcOnMatchRecord* level, int indexBigBossBefore) {
    BackMenu out{GlobalInfo::UIEditHeroMenu, false};
    const int p = after.storyProgress;
    const bool bossLevel = level && level->bossType == eBossType::Boss;
    // Progress 9 leads to the battle pass without further conditions. From 10 on it takes a boss
    // level, a running pass and an unclaimed grand reward.
    if (p == 9 || (p >= 10 && after.isEnableEventBP_New && !after.isClaimedGrandRewardBP && bossLevel))
        out.menu = GlobalInfo::UIBattlePassMenu;
    // Beating the last boss leaves the index where it was, so this branch is not taken then.
    if (after.enableEventBigBoss && ctx.bigBossFight && p >= 9 && after.indexBigBoss != indexBigBossBefore) {
        out.backupBigBossIndex = true;
        out.menu = GlobalInfo::UIBattlePassMenu;
    }
    return out;
}

// Cycles through the rows, starting with progress 1. With 5 rows, progress 5 gives row 4 and
// progress 6 returns to row 0. The guard also prevents a remainder by zero.
std::optional<size_t> StoryResults::OfferRow(int progress, size_t rows) {
    if (progress < 1 || rows == 0) return std::nullopt;
    return static_cast<size_t>(progress - 1) % rows;
}

// The nearest part or coin row from index p onwards decides: a coin gives true, a part gives
// false, and so does running out of rows. Rows with other rewards are passed over.
bool StoryResults::CoinAhead(const Levels& levels, int p) {
    for (size_t i = static_cast<size_t>(std::max(p, 0)); i < levels.size(); ++i) {
        if (IsPart(levels[i])) return false;
        if (IsCoin(levels[i])) return true;
    }
    return false;
}

// Measures progress towards the next part at or after row p. The silhouette is searched
// separately, because the first part with an unlock type may lie further on than the next part.
StoryResults::PartBar StoryResults::Bar(const Levels& levels, int p) {
    PartBar bar;
    const size_t from = static_cast<size_t>(std::max(p, 0));
    std::optional<size_t> q;
    for (size_t i = from; i < levels.size(); ++i)
        if (IsPart(levels[i])) {
            q = i;
            break;
        }
    for (size_t i = from; i < levels.size(); ++i)
        if (IsPart(levels[i]) && levels[i].unlockType != eUnlockType::None) {
            bar.silhouette = static_cast<int>(i);
            break;
        }
    // Walks back from the part, counting the rows since the previous part or coin; neither end is
    // counted. Testing j before lowering it lets the unsigned index reach 0 without wrapping.
    if (q && *q > 0)
        for (size_t j = *q; j-- > 0;) {
            if (IsPart(levels[j]) || IsCoin(levels[j])) break;
            ++bar.J;
        }
    const int L = p + 1;
    // Worked example: J = 5 and p = 6 give L = 7, K = 7 + 2 = 9, R = 4 and a fill of 0.8. One
    // level later K is 10 and R is 0, which stands for a full bar, not an empty one.
    bar.K = bar.J >= 4 ? L + (bar.J - 3) : L;
    // Adding J before the second remainder keeps R from being negative, since % in C++ takes the
    // sign of its left operand.
    bar.R = ((bar.K % bar.J) + bar.J) % bar.J;
    bar.fill = bar.R == 0 ? 1.0f : static_cast<float>(bar.R) / static_cast<float>(bar.J);
    return bar;
}

// The order of the tests is the priority. A full bar comes before an offer, and an owned part
// before its unlock type; directCoins counts only when neither bar nor offer is shown.
StoryResults::WinShow StoryResults::Presentation(const WinShowInputs& in) {
    if (in.barShown) {
        const bool full = in.fill >= 1.0f;
        if (full && in.partOwned) return {"ShowCoin"};
        if (full && in.unlockType != eUnlockType::Free) return {"ShowFullAds"};
        if (full) return {"ShowFull"};
        if (in.offerShown) return {"ShowReward", in.offerNotFound};
        if (in.isRewardPart) return {"Show"};
        return {"ShowCoinSpin"};
    }
    if (in.offerShown) return {"ShowReward", in.offerNotFound};
    if (in.directCoins) return {"", false, true};
    return {"ShowCoinSpin"};
}

// ---- the loss -----------------------------------------------------------------------------------------------

bool StoryResults::ChooseSkipLayout(StoryBook& b, const StoryContext& ctx, const ConfigShowNpcOnMatchRecord* level) {
    // A reference, so the reset below reaches the book. Boss levels of the story use the boss
    // threshold but still count in the ordinary loss counter.
    int& counter = ctx.bigBossFight ? b.loseCounterBigBoss : b.loseCounter;
    const bool bossLevel = !ctx.bigBossFight && level && level->bossType == eBossType::Boss;
    const int needed = ctx.bigBossFight || bossLevel ? SkipLoseCounterBoss : SkipLoseCounter;
    if (counter < needed) return false;
    // Granting the skip layout uses up the losses, so this is a decision to take once per opening,
    // not a query to repeat.
    counter = 0;
    return true;
}

// Moves on without touching the win record. Story levels skipped this way do not advance the boss
// or season counters, unlike those won in ApplyWin.
void StoryResults::ApplySkip(StoryBook& b, const StoryContext& ctx) {
    if (ctx.bigBossFight) {
        // Done before the season check below, because StartSeason derives the season from the new
        // index.
        b.indexBigBoss = NextBigBoss(b.indexBigBoss, ctx.bigBossCount);
        b.canShowBigBossPopup = true;
        b.canFightBigBoss = true;
        b.canCounterLevelBigBoss = true;
        if (b.canShowFirstBoss) {
            b.canShowFirstBoss = false;
            b.levelCounterBigBoss = FirstBossCounterAfterSkip;
        } else {
            // Unlike a win, a skip moves the counter on at once, so a new season can open here
            // instead of on the next story win.
            ++b.levelCounterBigBoss;
        }
        b.counterShowBigBossPopup = 0;
        b.levelCounterSeason = 1;
        b.canShowBigBossPopupWhenUserDontPlay = true;
        b.loseCounterBigBoss = 0;
        // canShowFirstBoss is already false here, so the period used is the one for later bosses,
        // even when the first boss was skipped.
        if (b.levelCounterBigBoss % Period(b.canShowFirstBoss) == 1) {
            b.isClaimedGrandRewardBP = false;
            b.clearClaimsBP = true;
            if (b.isEnableEventBP_New) {
                b.canShowBP_New = true;
                StartSeason(b, ctx);
            }
        }
    } else {
        const int L = b.storyProgress + 1;
        b.storyProgress = L;
        b.needRandomEnemy = true;
        b.loseCounter = 0;
        if (L == 3) b.needShowDifficultPopup = true;
        if (L == 14) b.canShowInitDailyTask = true;
        if (L >= 9 && !b.isEnableEventBP_New) {
            b.isEnableEventBP_New = true;
            b.isClaimedGrandRewardBP = false;
            b.canShowBP_New = true;
            StartSeason(b, ctx);
        }
        b.canShowFightGift = HasFightGift(ctx.fightGift, L + 1);
        if (L >= 12) b.canShowPopupIAP = ctx.stepTutorialEditHero >= 6;
    }
    b.winCounter = 0;
}

// Adds the loss to the counter that ChooseSkipLayout later compares with its threshold. Leaving by
// a skip or restart changes nothing here, as those ways out reset the counters themselves.
void StoryResults::CountGiveUp(StoryBook& b, const StoryContext& ctx, bool skippedOrRestarted) {
    if (skippedOrRestarted) return;
    b.winCounter = 0;
    ++(ctx.bigBossFight ? b.loseCounterBigBoss : b.loseCounter);
}

// A restart discards the losses gathered for this kind of fight, so the way to the skip layout
// starts over; the other kind's counter is kept.
void StoryResults::ApplyTryAgain(StoryBook& b, const StoryContext& ctx) {
    b.winCounter = 0;
    (ctx.bigBossFight ? b.loseCounterBigBoss : b.loseCounter) = 0;
}

// Listed prices are reduced, for example 450 to 250; a price not in the list, such as 300, is
// returned unchanged.
int StoryResults::OfferPrice(int unlockPrice) {
    switch (unlockPrice) {
    case 200: return 100;
    case 350: return 200;
    case 400: return 200;
    case 450: return 250;
    case 500: return 300;
    default: return unlockPrice;
    }
}

// Relies on the left part having the id right after its right one: right hand 6 pairs with left
// hand 7. Other part types have no twin.
std::optional<std::pair<ePartType, int>> StoryResults::LeftTwin(ePartType type, int partId) {
    if (type == ePartType::R_Hand) return std::pair{ePartType::L_Hand, partId + 1};
    if (type == ePartType::R_Foot) return std::pair{ePartType::L_Foot, partId + 1};
    return std::nullopt;
}

// Each cue fires once per countdown, as its flag is cleared on firing. The <= matters because a
// cut can jump over the exact number; both cues may then fire in the same tick.
StoryResults::Countdown::Tick StoryResults::Countdown::OnShown(int shown) {
    Tick t;
    if (clockLive && shown <= ClockSoundAt) {
        t.playClock = true;
        clockLive = false;
    }
    if (warningLive && shown <= WarningAt) {
        t.warn = true;
        warningLive = false;
    }
    return t;
}

// Refused once the clock cue has fired. The clamp turns a cut larger than the time left into 0.
std::optional<int> StoryResults::Countdown::CutCountdown(int shown) const {
    if (!clockLive) return std::nullopt;
    return std::clamp(shown - CountdownCut, 0, CountdownSeconds);
}

// ---- the record and the run state ---------------------------------------------------------------------------

StoryBook StoryResults::ReadBook() {
    // Four fields are not read and keep their defaults: haveDeffentAssigned, clearClaimsBP,
    // seasonStarted and trackReachBattlePass. They are requests from the rules to WriteBook, not
    // stored state.
    StoryBook b;
    const SaveGameData& d = GameData::I()->Data();
    b.storyProgress = d.StoryModeProgress;
    b.winRecord = d.WinRecord;
    b.lostRecord = d.LostRecord;
    b.reviveCount = d.reviveCount;
    b.indexBigBoss = d.indexBigBoss;
    b.levelCounterBigBoss = d.levelCounterBigBoss;
    b.enableEventBigBoss = d.enableEventBigBoss;
    b.canFightBigBoss = d.canFightBigBoss;
    b.canCounterLevelBigBoss = d.canCounterLevelBigBoss;
    b.canShowFirstBoss = d.canShowFirstBoss;
    b.haveDeffentBigBoss = d.haveDeffentBigBoss;
    b.isEnableEventBP_New = d.isEnableEventBP_New;
    b.isClaimedGrandRewardBP = d.isClaimedGrandRewardBP;
    b.canShowBP_New = d.canShowBP_New;
    b.startTimeBP = d.startTimeBP;
    b.endTimeBP = d.endTimeBP;
    b.levelCounterSeason = d.levelCounterSeason;
    b.canShowFightGift = d.canShowFightGift;
    b.needRandomEnemy = d.needRandomEnemy;
    b.winCounter = GlobalInfo::winCounter;
    b.loseCounter = GlobalInfo::loseCounter;
    b.loseCounterBigBoss = GlobalInfo::loseCounterBigBoss;
    b.canShowBigBossPopup = GlobalInfo::canShowBigBossPopup;
    b.counterShowBigBossPopup = GlobalInfo::counterShowBigBossPopup;
    b.canShowBigBossPopupWhenUserDontPlay = GlobalInfo::canShowBigBossPopupWhenUserDontPlay;
    b.needShowDifficultPopup = GlobalInfo::needShowDifficultPopup;
    b.canShowInitDailyTask = GlobalInfo::canShowInitDailyTask;
    b.canShowPopupIAP = GlobalInfo::canShowPopupIAP;
    b.backupLevelCounterSeason = GlobalInfo::backupLevelCounterSeason;
    return b;
}

void StoryResults::WriteBook(const StoryBook& b) {
    GameData& g = *GameData::I();
    // Taken before the first setter, so each comparison is against the record as it stood on
    // entry. Anything changed elsewhere since the caller's ReadBook is overwritten by the caller's
    // older value.
    const StoryBook was = ReadBook();
    // Only what changed is written, so an unchanged result marks nothing.
    for (int i = was.winRecord; i < b.winRecord; ++i) g.WinBattle();
    // Wins and losses are replayed one call at a time: 7 stored and 8 in the book means one call.
    // A lower number in the book does nothing.
    for (int i = was.lostRecord; i < b.lostRecord; ++i) g.LoseBattle();
    if (b.reviveCount != was.reviveCount) g.SetReviveCount(b.reviveCount);
    if (b.storyProgress != was.storyProgress) g.SetStoryModeProgress(b.storyProgress);
    if (b.indexBigBoss != was.indexBigBoss) g.SetIndexBigBoss(b.indexBigBoss);
    if (b.levelCounterBigBoss != was.levelCounterBigBoss) g.SetLevelCounterBigBoss(b.levelCounterBigBoss);
    if (b.enableEventBigBoss != was.enableEventBigBoss) g.SetEnableEventBigBoss(b.enableEventBigBoss);
    if (b.canFightBigBoss != was.canFightBigBoss) g.SetCanFightBigBoss(b.canFightBigBoss);
    if (b.canCounterLevelBigBoss != was.canCounterLevelBigBoss) g.SetCanCounterLevelBigBoss(b.canCounterLevelBigBoss);
    if (b.canShowFirstBoss != was.canShowFirstBoss) g.SetCanShowFirstBoss(b.canShowFirstBoss);
    // Written whenever a rule assigned it, even if the value is the same, unlike its neighbours.
    if (b.haveDeffentAssigned) g.SetHaveDeffentBigBoss(b.haveDeffentBigBoss);
    if (b.isEnableEventBP_New != was.isEnableEventBP_New) g.SetIsEnableEventBP_New(b.isEnableEventBP_New);
    if (b.isClaimedGrandRewardBP != was.isClaimedGrandRewardBP) g.SetIsClaimedGrandRewardBP(b.isClaimedGrandRewardBP);
    if (b.canShowBP_New != was.canShowBP_New) g.SetCanShowBP_New(b.canShowBP_New);
    if (b.startTimeBP != was.startTimeBP) g.SetStartTimeBP(b.startTimeBP);
    if (b.endTimeBP != was.endTimeBP) g.SetEndTimeBP(b.endTimeBP);
    if (b.levelCounterSeason != was.levelCounterSeason) g.SetLevelCounterSeason(b.levelCounterSeason);
    if (b.clearClaimsBP) g.ResetAllListClaimedBP_New();
    if (b.canShowFightGift != was.canShowFightGift) g.SetCanShowFightGift(b.canShowFightGift);
    if (b.needRandomEnemy != was.needRandomEnemy) g.SetNeedRandomEnemy(b.needRandomEnemy);

    GlobalInfo::winCounter = b.winCounter;
    GlobalInfo::loseCounter = b.loseCounter;
    GlobalInfo::loseCounterBigBoss = b.loseCounterBigBoss;
    GlobalInfo::canShowBigBossPopup = b.canShowBigBossPopup;
    GlobalInfo::counterShowBigBossPopup = b.counterShowBigBossPopup;
    GlobalInfo::canShowBigBossPopupWhenUserDontPlay = b.canShowBigBossPopupWhenUserDontPlay;
    GlobalInfo::needShowDifficultPopup = b.needShowDifficultPopup;
    GlobalInfo::canShowInitDailyTask = b.canShowInitDailyTask;
    GlobalInfo::canShowPopupIAP = b.canShowPopupIAP;
    GlobalInfo::backupLevelCounterSeason = b.backupLevelCounterSeason;
    // Follows the season's start alone, so the run-wide copy is left untouched when no season was
    // opened.
    if (b.seasonStarted) GlobalInfo::startTimeBP = DateTime::FromFileTimeUtc(b.startTimeBP);
    if (b.trackReachBattlePass) GameTracking::TrackReachBattlePass();
}

StoryContext StoryResults::CurrentContext() {
    StoryContext ctx;
    ctx.bigBossFight = GlobalInfo::canShowBigBoss;
    // Without the table the count is 0, and NextBigBoss then leaves the index as it is. With 5
    // bosses, index 3 becomes 4 and 4 stays 4.
    ctx.bigBossCount =
        ConfigDataManager::configBigBossInfo ? static_cast<int>(ConfigDataManager::configBigBossInfo->records.size()) : 0;
    ctx.stepTutorialEditHero = GameData::I()->stepTutorialEditHero();
    const KFramework::TimeServer* time = KFramework::TimeServer::I();
    // Prefers the time server and falls back to the utility's clock when there is none. It is read
    // once, so everything decided from this context shares one moment.
    ctx.nowFileTime = (time ? time->CurrentDateTime() : KFramework::Utility::GetCurrentTime()).ToFileTimeUtc();
    // Borrowed pointers that may be null; the tables stay owned by ConfigDataManager, so a context
    // should be used at once and not kept.
    ctx.battlePass = ConfigDataManager::configBattlePassNew.get();
    ctx.fightGift = ConfigDataManager::configFightGift.get();
    return ctx;
}
