/*
 * Turns the saved text into a live player record and carries out the game's changes to it. SetData
 * builds the record, after which Data() gives access to it; before that, Data() throws. The
 * operations check their input, change the record, report to tracking or fire an event where one
 * applies, and mark the block as changed for the save manager. Rewards and pack claims are built
 * from the smaller operations, such as AddSoftCurrency and UnlockPart. Config tables supply the
 * limits and part facts, and RecordServices supplies the clock, remote settings and tracking.
 */
#include "data/record/GameData.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "data/record/GlobalInfo.h"
#include "data/record/RecordServices.h"
#include "data/record/ShopPackCatalogue.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformServices.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/AtomicFile.h"
#include "framework/ProcessState.h"
#include "framework/audio/AudioSettings.h"
#include "framework/save/SaveGameManager.h"
#include "framework/util/Utility.h"

KF_REGISTER_COMPONENT(GameData)

KF_REGISTER_RESET(GameData::ResetForTests)

// The audio players read the switches of the loaded record.
[[maybe_unused]] static const bool kAudioSwitchesInstalled =
    (KFramework::AudioSettings::SetSwitchReader([]() -> std::optional<KFramework::AudioSettings::Switches> {
         GameData* data = GameData::I();
         // Audio may ask for its switches before the record is loaded. Data() would throw then, so
         // the reader reports that it has no answer yet.
         if (data == nullptr || !data->IsLoaded()) return std::nullopt;
         return KFramework::AudioSettings::Switches{data->SoundStatus(), data->MusicStatus()};
     }),
     true);

namespace {

// Coins and diamonds saturate instead of wrapping.
int SaturatingAdd(int balance, int amount) {
    // The sum is taken in 64 bits because an int overflow is undefined behaviour. 2147483647 plus
    // 1 is formed correctly here and then cut back to 2147483647.
    const int64_t sum = int64_t(balance) + int64_t(amount);
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// A table that is not loaded gives -1, which keeps it apart from a loaded table with no records,
// which gives 0.
int TableCount(const auto& table) { return table ? static_cast<int>(table->records.size()) : -1; }


// Keeps the block text as it was stored next to the save files before we start over or repair it, so the
// next save never destroys what we could not use.
void KeepStoredText(const std::string& text, const char* kind) {
    const std::string folder = KFramework::Utility::GetSavePath();
    // With no save folder there is nowhere to put the copy, so loading goes on without one.
    if (folder.empty()) return;
    std::string error;
    if (auto path = engine::AtomicFile::WriteAside(folder + GameData::SaveKey, kind, text, &error))
        engine::Log::Warning("SaveGameData: the stored record was kept as ", *path);
    else engine::Log::Error("SaveGameData: could not keep the stored record: ", error);
}

} // namespace

void GameData::ResetForTests() {
    // The events are static and outlive the instance, so dropping the instance alone would leave
    // old listeners attached for the next test.
    ManualSingletonMono::ResetForTests();
    EventOnSoftCurrencyChanged.Clear();
    EventOnHardCurrencyChanged.Clear();
    EventUpdateUIRemoveAds.Clear();
    EventUpdateUIFightGift.Clear();
    EventCheckStepShowPopup.Clear();
    EventCheckMusic.Clear();
    EventCheckSound.Clear();
}

// ---- the saved block ----------------------------------------------------------------------------------------

SaveGameData& GameData::Data() {
    if (!mData) throw std::logic_error("the player record is not loaded yet");
    return *mData;
}

const SaveGameData& GameData::Data() const {
    if (!mData) throw std::logic_error("the player record is not loaded yet");
    return *mData;
}

engine::Json GameData::GetData() { return engine::ToJson(Data()); }
std::string GameData::GetDataText() { return engine::ToJsonText(Data()); }

// Gathers the table sizes the record is repaired against. A missing table is passed on as -1, so
// Repair can tell it from an empty one.
SaveGameData::Limits GameData::CurrentLimits() {
    SaveGameData::Limits limits;
    limits.partCount =
        ConfigDataManager::configCharacters ? static_cast<int>(ConfigDataManager::configCharacters->parts.size()) : -1;
    limits.bigBossCount = TableCount(ConfigDataManager::configBigBossInfo);
    limits.offerMainCount = TableCount(ConfigDataManager::configOfferMain);
    return limits;
}

// There are three ways in: empty text starts a new record, a JSON object is read and repaired, and
// anything else is logged and replaced by a new record. In each case a usable record exists
// afterwards, and the collected warnings are logged together at the end.
void GameData::SetData(const std::string& data) {
    std::vector<std::string> warnings;
    if (data.empty()) {
        mData = std::make_unique<SaveGameData>();
        mData->Repair(CurrentLimits(), warnings);
    } else {
        engine::Json json;
        std::string error;
        const bool parsed = engine::ParseJson(data, json, &error, false);
        if (parsed && json.is_object()) {
            mData = std::make_unique<SaveGameData>(SaveGameData::FromSavedJson(json, CurrentLimits(), warnings));
            // The original text is set aside only when the repair had something to report. This
            // has to happen during loading, because the block is marked changed below and the next
            // save replaces the stored text.
            if (!warnings.empty()) KeepStoredText(data, "before-repair");
        } else {
            // Valid JSON of the wrong kind, such as a bare array, leaves the parser's error unset,
            // so a message naming the type is built here.
            if (parsed) error = engine::Log::Concat(engine::JsonTypeName(json), ", not an object");
            engine::Log::Error("SaveGameData: the saved record is not readable (", error, "); starting a new record");
            KeepStoredText(data, "unreadable");
            mData = std::make_unique<SaveGameData>();
            mData->Repair(CurrentLimits(), warnings);
        }
    }
    for (const auto& w : warnings) engine::Log::Warning("SaveGameData: ", w);
    // The cached promotion end was computed from the previous record's start time. Without this
    // reset, RecheckAdPack would go on using it for the new record.
    hasParseAdsPromoDate = false;
    AdsPromoEndDate.reset();
    MarkChanged();
}

void GameData::RegisterSaveData() { KFramework::SaveGameManager::I().RegisterMandatoryData(SaveKey, this); }

// ---- plain accessors ----------------------------------------------------------------------------------------

void GameData::SetNeedRandomEnemy(bool value) {
    Data().needRandomEnemy = value;
    MarkChanged();
}

void GameData::SetCurrentGameMode(GameMode value) {
    Data().CurrentGameMode = value;
    MarkChanged();
}

void GameData::SetCountSpin(int value) {
    Data().countSpin = value;
    MarkChanged();
}

void GameData::AddMatchCount() {
    // The counter stops at the largest int instead of turning negative. The win, loss and purchase
    // counters follow the same rule.
    Data().MatchCount = SaturatingAdd(Data().MatchCount, 1);
    MarkChanged();
}

void GameData::WinBattle() {
    Data().WinRecord = SaturatingAdd(Data().WinRecord, 1);
    MarkChanged();
}

void GameData::LoseBattle() {
    Data().LostRecord = SaturatingAdd(Data().LostRecord, 1);
    MarkChanged();
}

void GameData::SetStoryModeProgress(int newProgress) {
    Data().StoryModeProgress = newProgress;
    MarkChanged();
}

void GameData::OnRateGame() {
    Data().rateStatus = true;
    MarkChanged();
}

void GameData::Vibrate() {
    const GameData* data = I();
    if (!data || !data->IsLoaded() || !data->VibrationStatus()) return;
    engine::PlatformServices::GetHaptics().Vibrate();
}

void GameData::AddCounterShowRateGame() {
    Data().counterShowRateGame = SaturatingAdd(Data().counterShowRateGame, 1);
    MarkChanged();
}

// ---- accessors with a rule ----------------------------------------------------------------------------------

void GameData::SetStepTutorialTrackStep(int value) {
    // Repeating an earlier or equal step changes nothing and does not mark the block, so replaying
    // a tutorial cannot move the progress back.
    if (value <= Data().stepTutorialTrackStep) return;
    Data().stepTutorialTrackStep = value;
    MarkChanged();
}

void GameData::SetIsEnableEventBP_New(bool value) {
    if (Data().isEnableEventBP_New) return;
    Data().isEnableEventBP_New = value;
    MarkChanged();
}

void GameData::SetIndexBigBoss(int value) {
    // Only an index of the big-boss table is taken; a negative one would be as unusable as one past the end.
    const int count = TableCount(ConfigDataManager::configBigBossInfo);
    // While the table is not loaded the count is -1, so this test refuses any index, 0 included.
    if (value < 0 || value >= count) return;
    Data().indexBigBoss = value;
    MarkChanged();
}

void GameData::SetHaveDeffentBigBoss(bool value) {
    Data().haveDeffentBigBoss = value;
    // The claim flag is cleared on each call, even when the value passed equals the stored one.
    Data().isClaimedGrandRewardInVictory = false;
    MarkChanged();
}

void GameData::SetPercentUpNpc(float value) {
    // Written as a negation so that NaN is refused too: it fails each comparison, and a plain
    // "value < 1.0f" would let it through.
    if (!(value >= 1.0f)) return;
    Data().percentUpNpc = value;
    MarkChanged();
}

GameDifficult GameData::GetDifficulty(GameMode mode) const {
    const auto& list = Data().ModeDifficult;
    const int index = static_cast<int>(mode);
    // A mode outside the saved list is an error and gets no default difficulty. UnlockPart can
    // meet this exception as well, since it asks for the current mode's difficulty.
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("no difficulty for game mode " + std::to_string(index));
    return list[static_cast<size_t>(index)];
}

void GameData::SetDifficulty(GameMode mode, GameDifficult newDifficulty) {
    auto& list = Data().ModeDifficult;
    const int index = static_cast<int>(mode);
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("no difficulty for game mode " + std::to_string(index));
    // Choosing the difficulty already set leaves the block unmarked, so it causes no save of its
    // own.
    if (list[static_cast<size_t>(index)] == newDifficulty) return;
    list[static_cast<size_t>(index)] = newDifficulty;
    MarkChanged();
}

// A pack that was never bought has no entry and reads as 0; asking does not add one.
int GameData::GetPurchaseTime(const std::string& packName) const { return Data().PurchaseData.GetOr(packName, 0); }

void GameData::PurchasePackage(const std::string& packName) {
    int& count = Data().PurchaseData[packName];
    count = SaturatingAdd(count, 1);
    MarkChanged();
}

// The rating question has two chances, told apart by the counter that AddCounterShowRateGame
// raises. At story progress 9 the counter must still be 0. At progress 14 it must be exactly 1,
// the popup must be allowed and the game not yet rated, so a player who reaches 14 with the
// counter at 0 is not asked there.
bool GameData::canShowRateGame() const {
    const SaveGameData& d = Data();
    if (d.StoryModeProgress == 14)
        return d.counterShowRateGame == 1 && RecordServices::I().CanShowRatePopup() && !d.rateStatus;
    if (d.StoryModeProgress == 9) return d.counterShowRateGame == 0;
    return false;
}

// ---- builds, rewards and currencies ----------------------------------------------------------------------

void GameData::UpdateCurrentCharacterPart(const ConfigPart& part) {
    // SetPartId does not check its slot, so a part type outside the build is refused before
    // anything is written.
    if (!IsValidPartSlot(static_cast<int>(part.partType)))
        throw std::out_of_range("part " + std::to_string(part.partId) + " has no build slot");
    // The build is changed in place. CurrentCharacter() hands out this same shared object, so code
    // holding it sees the new part at once.
    CharacterPartsSave& build = *Data().currentCharacter;
    build.SetPartId(part.partType, part.partId);
    // Only the hands decide the weapon flag; a new body or other part leaves it as it was.
    if (part.partType == ePartType::R_Hand || part.partType == ePartType::L_Hand)
        build.isWeaponPart = part.isWeaponPart;
    MarkChanged();
}

// The meaning of the amount depends on the type: a quantity for coins, diamonds and boosters, a
// part id for PART, a character id for CHARACTER. For CUSTOM only the value 1 does anything. The
// reason text is parsed once and reaches only the unlock cases.
void GameData::ClaimReward(RewardType rewardType, int amount, const std::string& reason, const std::string& location) {
    const eUnlockType unlockReason = ParseUnlockReason(reason);
    switch (rewardType) {
    case RewardType::COIN:
        // Coins are added without firing their changed event, while the diamond case below does
        // fire its own. A screen showing coins must refresh itself after a claim.
        if (amount > 0) AddSoftCurrency(amount, location, false);
        break;
    case RewardType::DIAMOND:
        if (amount > 0) AddHardCurrency(amount, location);
        break;
    case RewardType::CHARACTER:
        RecordServices::I().TrackUnlockCharacter(amount, unlockReason, location);
        break;
    case RewardType::CUSTOM:
        if (amount == 1) RecordServices::I().PurchaseRemoveAds();
        break;
    case RewardType::HPBOOST:
        RecordServices::I().AddBooster(0, amount);
        break;
    case RewardType::DMGBOOST:
        RecordServices::I().AddBooster(1, amount);
        break;
    case RewardType::MPBOOST:
        RecordServices::I().AddBooster(2, amount);
        break;
    case RewardType::JSBOOST:
        RecordServices::I().AddBooster(3, amount);
        break;
    case RewardType::PART:
        UnlockPart(amount, unlockReason, location);
        break;
    default:
        break; // None, DICE, IAPPACK and anything unknown grant nothing
    }
}

void GameData::SendCurrencyEvent(bool earn, const char* currency, int amount, const std::string& reason) {
    // The parameters stay absent unless the mode is VERSUS or STORY, so other modes send no
    // "max_level" at all instead of a zero.
    std::optional<TrackingParams> params;
    const GameMode mode = Data().CurrentGameMode;
    if (mode == GameMode::VERSUS || mode == GameMode::STORY) params.emplace()["max_level"] = Data().StoryModeProgress;
    if (earn) RecordServices::I().CloudEarnVirtualCurrency(currency, amount, reason, params);
    else RecordServices::I().CloudSpendVirtualCurrency(currency, amount, reason, params);
}

void GameData::AddSoftCurrency(int amount, const std::string& reason, bool canActiveEvent) {
    // The balance is updated before the event fires, so listeners that read it get the new amount.
    Data().SoftCurrency = SaturatingAdd(Data().SoftCurrency, amount);
    SendCurrencyEvent(true, "ZENIE", amount, reason);
    if (canActiveEvent) EventOnSoftCurrencyChanged.Invoke();
    MarkChanged();
}

bool GameData::UseSoftCurrency(int amount, const std::string& reason, const std::function<void()>& actionFailed) {
    return UseCurrency("UseSoftCurrency", &SaveGameData::SoftCurrency, "ZENIE", EventOnSoftCurrencyChanged, amount,
                       reason, actionFailed);
}

void GameData::AddHardCurrency(int amount, const std::string& reason) {
    Data().HardCurrency = SaturatingAdd(Data().HardCurrency, amount);
    SendCurrencyEvent(true, "DIAMOND", amount, reason);
    EventOnHardCurrencyChanged.Invoke();
    MarkChanged();
}

bool GameData::UseHardCurrency(int amount, const std::string& reason, const std::function<void()>& actionFailed) {
    return UseCurrency("UseHardCurrency", &SaveGameData::HardCurrency, "DIAMOND", EventOnHardCurrencyChanged, amount,
                       reason, actionFailed);
}

// The member pointer selects which balance is spent, so coins and diamonds share the same checks
// and the same order of steps. A true result means the price has been taken; on false the balance
// is untouched.
bool GameData::UseCurrency(const char* caller, int SaveGameData::*balance, const char* currency, GameEvent<>& changed,
                           int amount, const std::string& reason, const std::function<void()>& actionFailed) {
    if (amount < 0) {
        // A negative price would pay the player; no caller means that.
        engine::Log::Warning(caller, ": refused a negative amount ", amount, " (", reason, ")");
        return false;
    }
    // A balance equal to the price is enough: 100 coins buy an item for 100 and leave 0. The
    // failure callback runs only for a shortage, not for the refused negative amount above.
    if (Data().*balance < amount) {
        if (actionFailed) actionFailed();
        return false;
    }
    // Here the amount lies between 0 and the balance, so the subtraction can neither overflow nor
    // go below zero.
    Data().*balance -= amount;
    SendCurrencyEvent(false, currency, amount, reason);
    changed.Invoke();
    MarkChanged();
    return true;
}

// ---- part unlocks -------------------------------------------------------------------------------------------

std::shared_ptr<PartUnlockSave> GameData::FindPartUnlockSave(int partId) const {
    for (const auto& r : Data().partsUnlock)
        if (r && r->partId == partId) return r;
    return nullptr;
}

std::shared_ptr<PartUnlockSave> GameData::GetPartUnlockSave(int partId) {
    if (auto existing = FindPartUnlockSave(partId)) return existing;
    // The lookup comes before the insertion, so a bad id throws without leaving a record behind.
    const ConfigPart& part = ConfigDataManager::Characters().GetPartById(partId); // throws for an id outside the table
    auto record = std::make_shared<PartUnlockSave>(PartUnlockSave{partId, 0, part.unlockType == eUnlockType::Free});
    Data().partsUnlock.push_back(record);
    MarkChanged();
    return record;
}

// Unlocks a part, creating its record if needed, and updates what depends on it: tracking, the
// list of owned body rarities, the opponents' strength and the list of new parts. The table lookup
// comes first, so an unknown id throws before the record is changed.
void GameData::UnlockPart(int partId, eUnlockType reason, const std::string& local) {
    const ConfigPart& facts = ConfigDataManager::Characters().GetPartById(partId);
    std::shared_ptr<PartUnlockSave> record = GetPartUnlockSave(partId);
    // This block runs only on the change from locked to unlocked, so a repeated unlock is not
    // tracked twice. A Free part with no record yet is created already unlocked by
    // GetPartUnlockSave and skips the block as well.
    if (!record->unlocked) {
        record->unlocked = true;
        if (reason != eUnlockType::Free) RecordServices::I().TrackUnlockPart(partId, reason, local);
        auto& rarities = Data().listRarities;
        if (facts.partType == ePartType::Body &&
            std::find(rarities.begin(), rarities.end(), facts.rarity) == rarities.end()) {
            rarities.push_back(facts.rarity);
            std::sort(rarities.begin(), rarities.end());
            // After sorting, the last entry is the highest rarity owned, so this holds only when
            // the new rarity is the new top. With rarities 0 and 2 in the list, adding 1 leaves 2
            // last and changes nothing, while adding 3 raises the opponents.
            if (rarities.back() == facts.rarity) {
                // No up-level record for this rarity at this difficulty keeps the opponents as they are.
                const ConfigUpLevelNpcRecord* upLevel =
                    ConfigDataManager::configUpLevelNpc
                        ? ConfigDataManager::configUpLevelNpc->Get(facts.rarity, GetDifficulty(Data().CurrentGameMode))
                        : nullptr;
                if (upLevel) Data().percentUpNpc = upLevel->percentUpNpc;
            }
        }
    }
    GlobalInfo::newPartId.push_back(partId);
    // Once the part is unlocked its story entry is no longer needed; if there is none, the call
    // returns without effect.
    RemovePartStoryInfo(partId);
    MarkChanged();
}

// The ad counters go through this check, so counting an ad for a part with no record fails loudly
// instead of creating one. Call GetPartUnlockSave for the part first.
std::shared_ptr<PartUnlockSave> GameData::ExistingUnlock(int partId) const {
    if (auto record = FindPartUnlockSave(partId)) return record;
    throw std::out_of_range("part " + std::to_string(partId) + " has no unlock record yet");
}

int GameData::GetPartCounterAds(int partId) const { return ExistingUnlock(partId)->counterAds; }

void GameData::PlusPartCounterAds(int partId) {
    auto record = ExistingUnlock(partId);
    record->counterAds = SaturatingAdd(record->counterAds, 1);
    MarkChanged();
}

bool GameData::GetPartStoryUnlocked(const ConfigPart&) const { return false; }

void GameData::AddPartStoryInfo(const PartStoryInfo& info) {
    auto& list = Data().listPartStoryInfo;
    // One entry per part: a second one with the same id is dropped and the first keeps its data.
    if (std::any_of(list.begin(), list.end(), [&](const PartStoryInfo& p) { return p.partId == info.partId; })) return;
    list.push_back(info);
    MarkChanged();
}

void GameData::RemovePartStoryInfo(int partId) {
    auto& list = Data().listPartStoryInfo;
    auto it = std::find_if(list.begin(), list.end(), [&](const PartStoryInfo& p) { return p.partId == partId; });
    if (it == list.end()) return;
    list.erase(it);
    MarkChanged();
}

// ---- battle-pass claim lists --------------------------------------------------------------------------------

void GameData::AddlistClaimedBP_New(int length) {
    if (length <= 0) return;
    auto& normal = Data().listClaimedBP_New_Normal;
    auto& special = Data().listClaimedBP_New_Special;
    bool appended = false;
    while (normal.size() < static_cast<size_t>(length)) {
        normal.push_back(false);
        appended = true;
    }
    while (special.size() < static_cast<size_t>(length)) {
        special.push_back(false);
        appended = true;
    }
    if (appended) MarkChanged();
}

bool GameData::GetClaimedBP_New(int index, bool isSpecial) const {
    const auto& list = isSpecial ? Data().listClaimedBP_New_Special : Data().listClaimedBP_New_Normal;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range("no battle-pass column " + std::to_string(index));
    return list[static_cast<size_t>(index)];
}

void GameData::SetClaimedBP_New(int index, bool isSpecial) {
    auto& list = isSpecial ? Data().listClaimedBP_New_Special : Data().listClaimedBP_New_Normal;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range("no battle-pass column " + std::to_string(index));
    list[static_cast<size_t>(index)] = true;
    MarkChanged();
}

void GameData::ResetAllListClaimedBP_New() {
    auto& normal = Data().listClaimedBP_New_Normal;
    auto& special = Data().listClaimedBP_New_Special;
    for (size_t i = 0; i < special.size(); ++i) {
        special[i] = false;
        if (i < normal.size()) normal[i] = false;
    }
    MarkChanged();
}

// ---- watch-ads pack promotion -------------------------------------------------------------------------------

void GameData::RecheckAdPack() {
    const AdsPackSettings settings = RecordServices::I().AdsPackRemote();
    AdsPackProgress& progress = Data().PromoAdsPackProgress;
    if (!settings.featureAvailable || progress.ended) return;
    const DateTime now = RecordServices::I().Now();
    if (!progress.started) {
        if (RecordServices::I().PlayedDay() < settings.availableDay) return;
        // The start is saved as a UTC file time, so the end can be worked out again after a
        // restart and the hours keep running while the game is closed.
        progress.startTime = now.ToFileTimeUtc();
        progress.started = true;
        MarkChanged();
    }
    // The end is computed once per loaded record: a start at 10:00 with a limit of 48 hours ends
    // at 10:00 two days later. A limit that changes remotely afterwards is not picked up while
    // this cached date stands.
    if (!hasParseAdsPromoDate) {
        AdsPromoEndDate = DateTime::FromFileTimeUtc(progress.startTime).AddHours(settings.hourLimit);
        hasParseAdsPromoDate = true;
    }
    // The end moment itself counts as over, which matches the strict comparison in
    // IsAdsPromoRunning.
    if (now >= *AdsPromoEndDate) {
        progress.ended = true;
        MarkChanged();
    }
}

bool GameData::IsAdsPromoRunning() const {
    const AdsPackProgress& progress = Data().PromoAdsPackProgress;
    // The end date is not saved, so after loading this answers false until RecheckAdPack has run,
    // even for a promotion that is under way.
    if (!progress.started || progress.ended || !hasParseAdsPromoDate || !AdsPromoEndDate) return false;
    return RecordServices::I().Now() < *AdsPromoEndDate;
}

int GameData::GetAdsPromoPackWatched(const std::string& packName) const {
    return Data().PromoAdsPackProgress.adsWatched.GetOr(packName, 0);
}

void GameData::OnWatchAdsPromoPack(const std::string& packName) {
    int& count = Data().PromoAdsPackProgress.adsWatched[packName];
    count = SaturatingAdd(count, 1);
    MarkChanged();
}

// Trades watched ads for a shop pack. All checks come before the first reward, so a refused claim
// changes nothing. The true result means that the player has the pack, not that rewards were given
// just now.
bool GameData::ClaimAdsPromoPack(const std::string& packName, const std::string& location) {
    ShopPackCatalogue* catalogue = ShopPackCatalogue::I();
    if (catalogue == nullptr || !catalogue->IsKnownPack(packName)) return false;
    // An owned pack counts as success but grants nothing and leaves the ad count alone.
    if (catalogue->IsOwnedPack(packName)) return true;
    const ShopPackInfo* pack = catalogue->FindPack(packName);
    const std::optional<int> price = RecordServices::I().AdsPackPrice(packName);
    if (pack == nullptr || !price) return false;
    // The price is a number of watched ads, and reaching it exactly is enough: with a price of 5,
    // the claim fails at 4 and passes at 5.
    if (GetAdsPromoPackWatched(packName) < *price) return false;

    for (const ShopPackReward& reward : pack->rewards) {
        if (reward.name == "battlepass") {
            // The shop supplies this grant as a callback that may not be set. In that case the
            // reward is logged and skipped, and the rest of the pack is still granted.
            if (catalogue->GrantPremiumBattlePass) catalogue->GrantPremiumBattlePass(true);
            else engine::Log::Warning("ClaimAdsPromoPack: the shop grants no battle pass");
        } else if (reward.name == "removeads") {
            RecordServices::I().PurchaseRemoveAds();
        } else if (reward.name == "doublegold") {
            if (catalogue->GrantDoubleGold) catalogue->GrantDoubleGold();
            else engine::Log::Warning("ClaimAdsPromoPack: the shop grants no double coins");
        } else if (reward.name == "universalpack") {
            for (const auto& r : Data().partsUnlock)
                if (r) r->unlocked = true;
            MarkChanged();
        } else if (reward.name == "part") {
            UnlockPart(reward.amount, eUnlockType::Ads, location);
        } else if (reward.name == "character") {
            // For this reward the amount is a character id. Each of the hero's parts is unlocked
            // on its own, so each gets its own record and tracking, and then the character is
            // reported once.
            for (const ConfigPart* p : ConfigDataManager::Characters().GetPartsByCharacterId(reward.amount))
                UnlockPart(p->partId, eUnlockType::Ads, location);
            RecordServices::I().TrackUnlockCharacter(reward.amount, eUnlockType::Ads, location);
        } else if (reward.name == "gold") {
            // The false argument keeps the coin event silent, as in ClaimReward.
            AddSoftCurrency(reward.amount, "Ads", false);
        }
    }
    PurchasePackage(packName);
    // The watched ads are used up by the claim, so the count starts again from 0. Ads watched
    // beyond the price are not carried over.
    Data().PromoAdsPackProgress.adsWatched[packName] = 0;
    catalogue->RefreshOwned();
    MarkChanged();
    return true;
}
