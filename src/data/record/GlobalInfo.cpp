/*
 * Supplies the operations shared by the hub, the fight and the result screens, working on
 * in-memory run state, the saved player record and the service singletons. Functions that need the
 * record get it through one local helper that throws when the scene holds none, so they carry no
 * null checks of their own. Rewards are merged and filtered first, then granted, then handed to
 * the popup. Animation overrides go from parallel name lists through a cached library lookup into
 * the caller's override set. Several checks also change state: they prune the pack list, count
 * visits or lower one-shot flags, so how often they are called matters.
 */
#include "data/record/GlobalInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/record/GameData.h"
#include "data/record/RecordServices.h"
#include "data/record/ShopPackCatalogue.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/GameLoadData.h"
#include "data/tables/LevelOfferInfo.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/ProcessState.h"

KF_REGISTER_COMPONENT(GlobalInfo)

KF_REGISTER_RESET(GlobalInfo::ResetForTests)

void GlobalInfo::ResetForTests() {
    // CheckOwnerAllPack erases names from this list, so it has to be refilled from the constant
    // defaults; clearing it would make every pack look owned.
    listPackageName = DefaultPackageNames;
    newPartId.clear();
    currentConfigShowNpc.reset();
    scaleValueNpc.reset();
    currentBigBoss.reset();
    currentIndexBigBoss = 0;
    canShowBigBoss = false;
    characterPartsSaveTrial.reset();
    percentBoosterHp = percentBoosterDmg = 0.0f;
    PercentValueHP_P1 = PercentValueDMG_P1 = PercentValueHP_P2 = PercentValueDMG_P2 = 0.0f;
    canMultipDame = false;
    canShowReplay = true;
    canShowRemoveAds = false;
    winCounter = loseCounter = loseCounterBigBoss = 0;
    canEnableDailyTask = false;
    canShowInitDailyTask = false;
    canShowBigBossPopup = false;
    counterShowBigBossPopup = 0;
    canShowBigBossPopupWhenUserDontPlay = false;
    canBackupBigBossIndex = false;
    backupLevelCounterSeason = 0;
    needShowDifficultPopup = false;
    canForceAdsState = false;
    canShowButtonShop = false;
    canShowPopupIAP = false;
    showPartTypeInit = ePartType::Body;
    showCountPart = 0;
    currentPartShowContent = {};
    inputButtonSatelliteCount = inputButtonFullKiCount = 0;
    canCheckTutorialMenuInBattlePassMenu = false;
    startTimeBP = DateTime();
    endTimeBP = DateTime();
    counterGotoMenu = 0;
    disableShowAdsInterGoToMenu = false;
    gameDifficult = GameDifficult::EASY;
}

namespace {
// Turns a missing record into an exception, so callers can use the reference directly. Code that
// may run without a record in the scene must not reach this.
GameData& Record() {
    GameData* data = GameData::I();
    if (data == nullptr) throw std::logic_error("no player record in the scene");
    return *data;
}

// Both counters must still be zero: one counted match, or the first step of the hero-editor
// tutorial, ends this phase.
bool BeforeFirstRun(const GameData& d) { return d.GetMatchCount() == 0 && d.stepTutorialEditHero() == 0; }
} // namespace

// ---- builds ---------------------------------------------------------------------------------------------------

std::shared_ptr<CharacterPartsSave> GlobalInfo::GetCharacterPartsSave() {
    // The trial build wins over the saved one, but only after the first-run phase; before that it
    // is ignored. The tutorial build takes its parts from charTutorialBattle and its weapon and
    // full-character flags from the saved build. As it is a new object on each call, changes made
    // to it do not reach the record.
    GameData& d = Record();
    if (!BeforeFirstRun(d)) return characterPartsSaveTrial ? characterPartsSaveTrial : d.CurrentCharacter();
    const CharacterPartsSave& saved = *d.CurrentCharacter();
    return std::make_shared<CharacterPartsSave>(charTutorialBattle, saved.isWeaponPart, saved.isFullPartChar());
}

// The editor must work on the player's own build even before the first battle, where
// GetCharacterPartsSave would hand out a throwaway tutorial build. Later both return the same,
// trial build included.
std::shared_ptr<CharacterPartsSave> GlobalInfo::GetCharacterPartsSaveInPartEditHero() {
    GameData& d = Record();
    if (BeforeFirstRun(d)) return d.CurrentCharacter();
    return GetCharacterPartsSave();
}

void GlobalInfo::ShowHeroFirstBattle() {
    GameData& d = Record();
    // The match count must be exactly 1 and the flag still raised. Lowering the flag below keeps a
    // second call at the same count from overwriting parts the player has picked since.
    if (d.GetMatchCount() != 1 || !d.canChangeHero()) return;
    d.CurrentCharacter()->partsId = charDefault;
    d.SetCanChangeHero(false);
}

bool GlobalInfo::canShowEffectBoss() {
    // The NPC record is empty until a fight is chosen and after a reset, so it is tested before
    // bossType is read. With story progress at 0 the effect stays off even for a boss.
    if (Record().GetStoryModeProgress() <= 0 || !currentConfigShowNpc) return false;
    return currentConfigShowNpc->bossType == eBossType::Boss || currentConfigShowNpc->bossType == eBossType::Warning;
}

// ---- daily tasks, battle pass, packs and offers ----------------------------------------------------------------

void GlobalInfo::CheckCounterDailyTask(eDailyTaskType taskType) {
    // None and Num are enum values without a task of their own, so they are dropped before the
    // value is passed on as a number.
    if (!canEnableDailyTask || taskType == eDailyTaskType::None || taskType == eDailyTaskType::Num) return;
    RecordServices::I().CounterDailyTask(static_cast<int>(taskType));
}

bool GlobalInfo::CheckClaimAllTask() {
    const int rows =
        ConfigDataManager::configDailyTask ? static_cast<int>(ConfigDataManager::configDailyTask->records.size()) : 0;
    // Without this test a missing or empty table would fall through the loop and report that
    // everything is claimed.
    if (rows == 0) return false;
    for (int row = 0; row < rows; ++row)
        if (!RecordServices::I().GetClaimDailyTask(row)) return false;
    return true;
}

bool GlobalInfo::CheckAllIsClaimedBP_New() {
    const int columns = RecordServices::I().BattlePassColumns();
    // No columns counts as not claimed, for the same reason as an empty task table.
    if (columns <= 0) return false;
    GameData& d = Record();
    // The battle-pass menu grows the lists before it counts columns; a shorter list means unclaimed columns.
    const auto& special = d.Data().listClaimedBP_New_Special;
    const auto& normal = d.Data().listClaimedBP_New_Normal;
    for (int i = 0; i < columns; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The size tests come first so that neither list is read past its end. With 30 columns and
        // a list of 28 entries, the answer is false at i = 28 at the latest. Both the special and
        // the normal reward of a column must be claimed.
        if (k >= special.size() || k >= normal.size() || !special[k] || !normal[k]) return false;
    }
    return true;
}

bool GlobalInfo::CheckOwnerAllPack() {
    // Owned packs are removed from the shared list for the rest of the run, so later calls test
    // only what is left. Without a catalogue nothing is removed, and the answer is true only if
    // the list was already empty.
    if (ShopPackCatalogue* catalogue = ShopPackCatalogue::I())
        std::erase_if(listPackageName, [&](const std::string& name) { return catalogue->IsOwnedPack(name); });
    return listPackageName.empty();
}

bool GlobalInfo::CheckOwnerPartOffer(const LevelOfferInfo& offer) {
    if (offer.popupType != PopupType::PART_OFFER) return false;
    GameData& d = Record();
    // Separates an offer whose parts are all unlocked from one that holds no parts at all; the
    // latter is not owned. A single locked part settles the answer as false.
    bool anyPart = false;
    for (const OfferRewardInfo& item : offer.items)
        for (const OfferRewardInfoItem& entry : item.rewards) {
            if (entry.rewardType != OfferRewardType::Part) continue;
            anyPart = true;
            if (!d.GetPartUnlockSave(entry.intValue())->unlocked) return false;
        }
    return anyPart;
}

void GlobalInfo::CheckShowAdsInterGoToMenu() {
    // The flag skips one visit and is used up by it. The skipped visit is not counted, so it does
    // not bring the next ad closer.
    if (disableShowAdsInterGoToMenu) {
        disableShowAdsInterGoToMenu = false;
        return;
    }
    ++counterGotoMenu;
    // The counter is raised before the test, so the ad is requested on counted visits 3, 6, 9 and
    // so on, not on the first.
    if (counterGotoMenu % 3 == 0)
        RecordServices::I().ShowInter([] { disableShowAdsInterGoToMenu = false; }, UIEditHeroMenu, true);
}

// ---- names and kinds -------------------------------------------------------------------------------------------

RewardType GlobalInfo::GetCoverRewardType(const std::string& text) {
    // The match is exact and case-sensitive: "coin" or "COIN " gives None.
    if (text == "COIN") return RewardType::COIN;
    if (text == "HP") return RewardType::HPBOOST;
    if (text == "DMG") return RewardType::DMGBOOST;
    if (text == "MP") return RewardType::MPBOOST;
    if (text == "JS") return RewardType::JSBOOST;
    if (text == "PART") return RewardType::PART;
    return RewardType::None;
}

BoosterType GlobalInfo::GetCoverBoosterType(RewardType rewardType) {
    switch (rewardType) {
    case RewardType::HPBOOST:
        return BoosterType::HP;
    case RewardType::DMGBOOST:
        return BoosterType::DMG;
    case RewardType::MPBOOST:
        return BoosterType::MP;
    case RewardType::JSBOOST:
        return BoosterType::JS;
    default:
        return BoosterType::None;
    }
}

std::string GlobalInfo::GetCoverBoosterContentXlat(BoosterType boosterType) {
    switch (boosterType) {
    case BoosterType::HP:
        return "Hp booster";
    case BoosterType::DMG:
        return "Dmg booster";
    case BoosterType::MP:
        return "FULL ENERGY";
    case BoosterType::JS:
        return "Justice booster";
    default:
        return {};
    }
}

std::string GlobalInfo::GetCoverNamePartContentXlat(ePartType partType) {
    switch (partType) {
    case ePartType::Body:
        return "BODY";
    case ePartType::Head:
        return "HEAD";
    // Left and right limbs share one label, so the text alone cannot tell the sides apart.
    case ePartType::R_Hand:
    case ePartType::L_Hand:
        return "ARM";
    case ePartType::R_Foot:
    case ePartType::L_Foot:
        return "LEG";
    default:
        return {};
    }
}

// ---- the reward hub --------------------------------------------------------------------------------------------

std::vector<RewardData> GlobalInfo::MergeRewards(const std::vector<RewardData>& listRewardDatas, bool canRewardChar) {
    // All coins become one entry; summed wide so many large entries cannot wrap.
    int64_t coins = 0;
    for (const RewardData& r : listRewardDatas)
        if (r._Type == RewardType::COIN) coins += r._Amount;
    // Brings the sum back into int range before the cast below: two entries of 2,000,000,000 add
    // up to 4,000,000,000 and become 2,147,483,647.
    coins = std::clamp<int64_t>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    std::vector<RewardData> out;
    // Coins move to the front of the list wherever they stood: 100, a booster and 50 become 150
    // followed by the booster. A total of zero or less leaves no coin entry.
    if (coins > 0) out.emplace_back(RewardType::COIN, static_cast<int>(coins));
    for (const RewardData& r : listRewardDatas) {
        if (r._Type == RewardType::COIN) continue;
        // Without canRewardChar these four kinds are dropped from both the grant and the popup,
        // since the two use the same list. Coins are already in the output and are not affected.
        if (!canRewardChar && (r._Type == RewardType::None || r._Type == RewardType::CHARACTER ||
                               r._Type == RewardType::DICE || r._Type == RewardType::PART))
            continue;
        out.push_back(r);
    }
    return out;
}

void GlobalInfo::EventShowRewardPopup(const std::vector<RewardData>& listRewardDatas, const std::string& reason,
                                      const std::string& local, std::function<void()> action, bool canRewardChar,
                                      bool canClaim, bool canShowPopup) {
    std::vector<RewardData> rewards = MergeRewards(listRewardDatas, canRewardChar);
    if (canClaim) {
        GameData& d = Record();
        // One bad entry (a part id the table lacks) must not cost the player the rest of the list.
        for (const RewardData& r : rewards) {
            // The try block sits inside the loop so that a failure ends only its own entry. A
            // failed entry stays in the list and is still shown if the popup is requested.
            try {
                d.ClaimReward(r._Type, r._Amount, reason, local);
            } catch (const std::exception& e) {
                engine::Log::Error("reward ", static_cast<int>(r._Type), " x", r._Amount, " at ", local,
                                   " was not granted: ", e.what());
            }
        }
    }
    // The list is moved into the popup, so this has to come after the grant loop that reads it.
    // Showing does not depend on canClaim: a reward granted elsewhere can be shown with canClaim
    // off.
    if (canShowPopup) RecordServices::I().PushRewardPopup(std::move(rewards), std::move(action));
    else if (action) action();
}

std::vector<RewardData> GlobalInfo::GetListRewardPack(const ShopPackInfo& packageInfo, const std::string& local) {
    std::vector<RewardData> list;
    for (const ShopPackReward& entry : packageInfo.rewards) {
        RewardType type = RewardType::None;
        if (entry.name == "character") type = RewardType::CHARACTER;
        else if (entry.name == "part") type = RewardType::PART;
        else if (entry.name == "gold") type = RewardType::COIN;
        // An entry with an unknown name is kept as None, so the list has one item for each pack
        // entry, in the same order.
        list.emplace_back(type, entry.amount);
    }
    GameData& d = Record();
    // The purchase must be counted before this call, because the bonus is due while the count is
    // exactly 1. Each call at that count grants it, so call once per purchase. The pack's own
    // entries are only listed here, while the bonus is granted as well; claiming the whole
    // returned list would grant the bonus again.
    if (d.GetPurchaseTime(packageInfo.packageName) == 1) {
        const RewardData& bonus = packageInfo.bonus;
        list.push_back(bonus);
        switch (bonus._Type) {
        case RewardType::COIN:
            d.AddSoftCurrency(bonus._Amount, "IAP", false);
            break;
        case RewardType::PART:
            d.UnlockPart(bonus._Amount, eUnlockType::IAP, local);
            break;
        case RewardType::CHARACTER:
            // A character is granted by unlocking each of its parts. If the table is not loaded no
            // part is unlocked, yet the unlock is still tracked below.
            if (ConfigDataManager::configCharacters)
                for (const ConfigPart* p : ConfigDataManager::configCharacters->GetPartsByCharacterId(bonus._Amount))
                    d.UnlockPart(p->partId, eUnlockType::IAP, local);
            RecordServices::I().TrackUnlockCharacter(bonus._Amount, eUnlockType::IAP, local);
            break;
        default:
            break; // shown only
        }
    }
    return list;
}

// ---- shared fight and screen operations ------------------------------------------------------------------------

float GlobalInfo::GetDurationSpeed(float durationStart, float durationCheckHit, float speed) {
    // Gives the real time from start to hit check at a playback speed: from 0.2 to 0.8 at speed 2
    // is 0.3. Speed must not be zero, and a hit check before the start gives a negative result.
    return (durationCheckHit - durationStart) / speed;
}

float GlobalInfo::CalculatorAngle(float maxAngle, float inputAngle) {
    const float a = std::fabs(inputAngle);
    // Inputs above 180 turn into their negative counterpart: with maxAngle 360, 350 gives -(360 -
    // 350) = -10. The limit of 180 is fixed and does not follow maxAngle.
    if (180.0f - inputAngle < 0.0f) return -std::fabs(std::fmod(maxAngle - a, maxAngle));
    // The two maxAngle terms cancel, which leaves the size of the input modulo maxAngle: 90 gives
    // 90, 180 stays 180, and -30 gives 30.
    return std::fabs(std::fmod(maxAngle - (maxAngle + a), maxAngle));
}

glm::vec3 GlobalInfo::CalculatorAngleBase360(const glm::vec3& angles) {
    return {CalculatorAngle(360.0f, angles.x), CalculatorAngle(360.0f, angles.y), CalculatorAngle(360.0f, angles.z)};
}

void GlobalInfo::Awake() {
    auto mask = [](const std::string& name) {
        const int layer = engine::Layers::NameToLayer(name);
        // Layer 8 becomes the mask 256. A name without a layer gives 0, a mask that matches
        // nothing, instead of a shift by a negative number. The shift is unsigned so that layer 31
        // also works.
        return layer >= 0 ? static_cast<int32_t>(1u << static_cast<unsigned>(layer)) : 0;
    };
    // A mask set in the scene is kept; zero means unset and is filled in by name.
    if (layerGround == 0) layerGround = mask("GROUND");
    if (layerWall == 0) layerWall = mask("WALL");
    if (layerNoneCharacter == 0) layerNoneCharacter = mask(nameTagOrLayerNoneOpponent);
}

void GlobalInfo::CheckLayerOfChar(engine::GameObject* body, bool isBigBoss, bool isNpc, bool isGround) {
    if (isBigBoss || body == nullptr || !isGround) return;
    const int outOfReach = engine::Layers::NameToLayer(nameTagOrLayerNoneOpponent);
    // Only a body now on the out-of-reach layer is moved, so a body on some other layer keeps it.
    // If the layer name is unknown, nothing changes.
    if (outOfReach < 0 || body->Layer() != outOfReach) return;
    const int own = engine::Layers::NameToLayer(isNpc ? nameTagOrLayerNPC : nameTagOrLayerPlayer);
    if (own >= 0) body->SetLayer(own);
}

std::string GlobalInfo::FindAnimOverrideClip(const std::string& clipName) {
    auto cached = GameLoadData::allAnimOverride.find(clipName);
    // An empty cached answer is returned as well, so a clip known to be missing costs no second
    // search and no second warning.
    if (cached != GameLoadData::allAnimOverride.end()) return cached->second;
    std::string found;
    engine::AnimationSystem& animation = engine::AnimationSystem::I();
    for (const std::string& path : engine::Resources::List(engine::ClipLibrary::kFolder)) {
        const auto library = animation.GetClipLibrary(path);
        // The first library that holds the clip ends the search. The result is the clip name
        // itself, not the library's path, so it shows only that the clip exists.
        if (library && library->Find(clipName)) {
            found = clipName;
            break;
        }
    }
    if (found.empty()) engine::Log::Warning("no clip library holds the override clip ", CharacterAnim, clipName);
    GameLoadData::allAnimOverride[clipName] = found; // a missing clip is remembered too
    return found;
}

void GlobalInfo::ApplyAnimOverrides(const std::vector<std::string>& clipNames, const std::vector<std::string>& baseNames,
                                    const std::function<void(const std::string&, const std::string&)>& set) {
    for (size_t i = 0; i < clipNames.size(); ++i) {
        // A base list shorter than the clip list is a data mistake: the slots it lacks are left as they are.
        if (i >= baseNames.size()) {
            // This is first reached when i equals the base count, so the difference is the number
            // of clips left over: 5 clips with 3 bases warn once about 2.
            engine::Log::Warning("animation overrides: ", clipNames.size() - i, " clips have no base slot; skipped");
            return;
        }
        const std::string& base = baseNames[i];
        // An empty name counts as blank too, because all_of is true for an empty range. The test
        // comes before the lookup, so a skipped slot causes no search and no warning. The
        // character is taken as unsigned because isspace is undefined for negative values.
        if (std::all_of(base.begin(), base.end(), [](unsigned char c) { return std::isspace(c) != 0; })) continue;
        set(base, FindAnimOverrideClip(clipNames[i]));
    }
}

void GlobalInfo::SetAnimOverrideBattle(KFramework::AnimationClipOverrides& overrides,
                                       const std::vector<std::string>& clipNames,
                                       const std::vector<std::string>& baseNames) {
    // A clip that no library has arrives as an empty string and is still assigned, replacing
    // whatever the slot held before.
    ApplyAnimOverrides(clipNames, baseNames,
                       [&](const std::string& base, const std::string& clip) { overrides[base] = clip; });
}

void GlobalInfo::SetAnimOverrideUI(KFramework::AnimationClipOverrides& overrides, const std::vector<std::string>& clipNames,
                                   const std::vector<std::string>& baseNames) {
    SetAnimOverrideBattle(overrides, clipNames, baseNames);
}

engine::Routine GlobalInfo::CR_DelayCheckTimeScale(std::function<void()> callback) {
    // Waiting for the end of the frame first lets a time scale change made later in the same frame
    // be seen. The second round catches a slowdown or pause that begins right after the first
    // check passes. If the scale never returns to 1, the callback does not run.
    co_await engine::EndOfFrame();
    co_await engine::WaitUntil([] { return engine::Time::TimeScale() >= 1.0; });
    co_await engine::EndOfFrame();
    co_await engine::WaitUntil([] { return engine::Time::TimeScale() >= 1.0; });
    if (callback) callback();
}

engine::Routine GlobalInfo::CheckShowNoThanks(engine::Ref<engine::GameObject> button) {
    co_await engine::WaitSeconds(DurationToShowNoThanks);
    // The button may be destroyed during the wait, so the reference is resolved only now and an
    // empty one is ignored.
    if (engine::GameObject* b = button.Get()) b->SetActive(true);
}

int GlobalInfo::GoldImageIndex(int amount) const {
    int index = 0;
    // The loop keeps the last index that matches, so the thresholds must rise. With 10, 50, 250
    // and 500, an amount of 60 gives 1 and 500 or more gives 3; 5 gives 0, the same as 10.
    for (size_t i = 0; i < arrayAmountGold.size(); ++i)
        if (amount >= arrayAmountGold[i]) index = static_cast<int>(i);
    return index;
}

void GlobalInfo::SetImageGold(const std::vector<engine::GameObject*>& images, int amount) const {
    const int shown = GoldImageIndex(amount);
    // Every image is switched, so the one shown earlier goes off. If the list is too short for the
    // index, say 3 images for index 3, none stays on.
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i]) images[i]->SetActive(static_cast<int>(i) == shown);
}

int GlobalInfo::PreloadRenderObject(engine::GameObject* obj) {
    if (obj == nullptr) return 0;
    int count = 0;
    for (engine::SpriteRenderer* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        ++count;
        // The result is dropped on purpose: the lookup itself is what warms the sprite. Renderers
        // without a sprite are counted but not looked up.
        if (!r->sprite.empty()) engine::SpriteLibrary::I().Find(r->sprite);
    }
    return count;
}
