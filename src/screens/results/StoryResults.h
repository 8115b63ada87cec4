#pragma once
// The story's bookkeeping after a fight, as plain values. The win and lose screens read a StoryBook from the
// record and the run state, let the rules below change it, and write it back in one place; everything the
// screens show is decided here too, so the screens only apply answers. Nothing in this file touches a
// singleton except ReadBook and WriteBook.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/record/RecordEnums.h"
#include "data/record/RewardData.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "data/tables/TableEnums.h"

class ConfigBattlePassNew;
class ConfigFightGift;

// What a result may write. The first block is saved in the player record, the second is the run state.
struct StoryBook {
    int storyProgress = 0;
    int winRecord = 0;
    int lostRecord = 0;
    int reviveCount = 0;
    int indexBigBoss = 0;
    int levelCounterBigBoss = 0;
    bool enableEventBigBoss = false;
    bool canFightBigBoss = false;
    bool canCounterLevelBigBoss = false;
    bool canShowFirstBoss = true;
    bool haveDeffentBigBoss = false;
    bool haveDeffentAssigned = false; // the rules set haveDeffentBigBoss (its setter has a side effect)
    bool isEnableEventBP_New = false;
    bool isClaimedGrandRewardBP = false;
    bool canShowBP_New = false;
    int64_t startTimeBP = -1; // UTC file times
    int64_t endTimeBP = -1;
    int levelCounterSeason = 0;
    bool clearClaimsBP = false; // every battle-pass claim mark is to be cleared
    bool canShowFightGift = false;
    bool needRandomEnemy = false;

    int winCounter = 0;
    int loseCounter = 0;
    int loseCounterBigBoss = 0;
    bool canShowBigBossPopup = false;
    int counterShowBigBossPopup = 0;
    bool canShowBigBossPopupWhenUserDontPlay = false;
    bool needShowDifficultPopup = false;
    bool canShowInitDailyTask = false;
    bool canShowPopupIAP = false;
    int backupLevelCounterSeason = 0;
    bool seasonStarted = false;    // GlobalInfo::startTimeBP follows startTimeBP
    bool trackReachBattlePass = false;

    bool operator==(const StoryBook&) const = default;
};

// What the rules read and never write.
struct StoryContext {
    bool bigBossFight = false; // GlobalInfo::canShowBigBoss
    int bigBossCount = 0;      // records of the big-boss table: indexBigBoss stays below it
    int stepTutorialEditHero = 0;
    int64_t nowFileTime = 0; // the time server's now, as a UTC file time
    const ConfigBattlePassNew* battlePass = nullptr;
    const ConfigFightGift* fightGift = nullptr;
};

class StoryResults {
public:
    using Levels = std::vector<ConfigShowNpcOnMatchRecord>;

    enum class WinCase { A, B, C }; // big boss beaten with its event on; a story fight; a big boss, event off

    static constexpr int SkipLoseCounter = 1;         // give-ups before a normal level offers the skip
    static constexpr int SkipLoseCounterBoss = 2;     // ... a Boss level or a big boss
    static constexpr int FirstBossCounterAfterWin = 10;
    static constexpr int FirstBossCounterAfterSkip = 11;
    static constexpr int CountdownSeconds = 25;
    static constexpr int CountdownCut = 5;
    static constexpr int ClockSoundAt = 5;
    static constexpr int WarningAt = 10;

    // ---- reading and writing the book (the only places that touch the record and the run state) ----
    static StoryBook ReadBook();
    static void WriteBook(const StoryBook& book);
    // The context of the fight that just ended, from the run state, the tables and the time server.
    static StoryContext CurrentContext();

    // ---- the win ----
    static WinCase CaseOf(const StoryBook& book, const StoryContext& ctx);
    // Adds the win and writes case A, B or C into the book; the case that applied.
    static WinCase ApplyWin(StoryBook& book, const StoryContext& ctx);
    // The big-boss period: 5 until the first big boss is beaten or skipped, then 10.
    static int Period(bool canShowFirstBoss) { return canShowFirstBoss ? 5 : 10; }
    // A season starts now and lasts the days and hours of the battle-pass record of the season that just
    // ended. A missing record or a bad length keeps the old end (and says so in the log).
    static void StartSeason(StoryBook& book, const StoryContext& ctx);

    struct BackMenu {
        std::string menu;
        bool backupBigBossIndex = false; // GlobalInfo::canBackupBigBossIndex
    };
    // Where the win screen leaves to, from the book after the win and the big-boss index before it.
    static BackMenu BackMenuAfterWin(const StoryBook& after, const StoryContext& ctx,
                                     const ConfigShowNpcOnMatchRecord* level, int indexBigBossBefore);

    static int GetGoldAmountByLevel(int level) { return level / 10 * 10 + 30; }

    // The offer row of a progress: row (p - 1) mod rows; none below progress 1 or without rows.
    static std::optional<size_t> OfferRow(int progress, size_t rows);

    // A coin level lies between the level just won (index p) and the next part level.
    static bool CoinAhead(const Levels& levels, int p);

    struct PartBar {
        int J = 1;          // length of the segment up to the next part level
        int K = 0;          // the won level's place in it
        int R = 0;          // K mod J
        float fill = 0.0f;  // R / J, 1 when R is 0
        int silhouette = -1; // index of the level whose part draws the bar, -1 when none
    };
    static PartBar Bar(const Levels& levels, int p);

    struct WinShowInputs {
        bool barShown = false;
        float fill = 0.0f;
        bool partOwned = false;
        eUnlockType unlockType = eUnlockType::None;
        bool offerShown = false;
        bool offerNotFound = false;
        bool isRewardPart = false;
        bool directCoins = false;
    };
    struct WinShow {
        std::string state;          // animator state; empty when the screen grants the coins directly
        bool holdThenLeave = false; // hold the state 2.5 s, then leave
        bool directCoins = false;
    };
    static constexpr float HoldNoPanelSeconds = 2.5f;
    static WinShow Presentation(const WinShowInputs& in);

    // ---- the loss ----
    // Chooses the skip layout (and then resets the counter it tested). No level record counts as non-Boss.
    static bool ChooseSkipLayout(StoryBook& book, const StoryContext& ctx, const ConfigShowNpcOnMatchRecord* level);
    // A watched skip of the level or of the big boss.
    static void ApplySkip(StoryBook& book, const StoryContext& ctx);
    // Giving up: the lost record at once, then (once the screen has hidden) the run counters unless the fight
    // was skipped or restarted.
    static void ApplyGiveUp(StoryBook& book) { ++book.lostRecord; }
    static void CountGiveUp(StoryBook& book, const StoryContext& ctx, bool skippedOrRestarted);
    static void ApplyTryAgain(StoryBook& book, const StoryContext& ctx);
    static void ApplyRevive(StoryBook& book) { ++book.reviveCount; }

    // The lose offer's coin price for a table price.
    static int OfferPrice(int unlockPrice);
    // The left twin a right hand or right foot brings onto the build (id + 1), or none.
    static std::optional<std::pair<ePartType, int>> LeftTwin(ePartType type, int partId);

    // The lose screen's countdown flags: the warning at 10 and the clock at 5 each fire once per countdown,
    // and a tap cuts 5 seconds only while the clock has not fired.
    struct Countdown {
        bool warningLive = true;
        bool clockLive = true;
        struct Tick {
            bool playClock = false;
            bool warn = false;
        };
        Tick OnShown(int shown);
        // The seconds left after a tap on `shown`, or none when the tap is ignored.
        std::optional<int> CutCountdown(int shown) const;
    };
};
