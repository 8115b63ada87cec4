/*
 * Applies a won fight to the player's record, shows what was won and leads to exactly one
 * departure from the screen. Init clears the per-opening flags and calls UpdateUI, which writes
 * the win through StoryResults first and then picks the reward, the offer, the part bar and the
 * animator state. Button taps, the back key, clip events and the embedded offer's close then
 * compete to end the screen. mExitStarted admits one exit at a time, mGrants stops a second coin
 * grant and mLeft stops a second scene change. Callbacks hold a Ref to the popup and test it,
 * because ads, tweens and clips finish later.
 */
#include "screens/results/WinPopup.h"

#include <algorithm>
#include <cmath>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDailyTask.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigOffer.h"
#include "economy/gifts/RandomRewardItem.h"
#include "economy/offers/BaseOfferUI.h"
#include "economy/offers/OfferPopup.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "fight/rig/ShowPartItem.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"
#include "services/GameAds.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/TrackingManager.h"

KF_REGISTER_COMPONENT(WinPopup)

using namespace KFramework;

namespace {

// Falls back to an empty list when the remote config singleton is absent, so callers can keep a
// reference without a null check. The reference points into the config itself, so it must not be
// kept across a change of that list.
const StoryResults::Levels& StoryLevels() {
    static const StoryResults::Levels none;
    const GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    return remote ? remote->listConfigLevel : none;
}

// A part id is used directly as an index into the character table. Negative ids, ids past the end
// and a table that is not loaded give null, which callers take as no such part.
const ConfigPart* PartById(int id) {
    const auto* chars = ConfigDataManager::configCharacters.get();
    if (!chars || id < 0 || static_cast<size_t>(id) >= chars->parts.size()) return nullptr;
    return &chars->parts[static_cast<size_t>(id)];
}


} // namespace

// Button listeners are added here and are not removed in OnDisable, unlike the static events
// below. Each one captures a Ref and tests it before calling the handler.
void WinPopup::Awake() {
    engine::Ref<WinPopup> self(this);
    auto wire = [self](const engine::Ref<engine::ui::Button>& button, void (WinPopup::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    wire(buttonNoThanks, &WinPopup::OnNoThanks);
    wire(buttonRewardAds, &WinPopup::OnRewardAds);
    wire(buttonRewardPart, &WinPopup::OnRewardPart);
    wire(buttonRewardAdsPart, &WinPopup::OnRewardAdsPart);
    wire(buttonGetIt, &WinPopup::OnButtonGetIt);
    wire(buttonGetItAds, &WinPopup::OnButtonGetItAds);
    if (eventAnimator.animatorMenu)
        eventAnimator.animatorMenu->SetEventHandler([self](const std::string& function, const std::string&) {
            if (self) self->OnAnimationEvent(function);
        });
}

// These two events are static and shared by other screens, so they are followed only while this
// popup is enabled. The returned handles must be kept, since OnDisable needs them to remove
// exactly these listeners.
void WinPopup::OnEnable() {
    engine::Ref<WinPopup> self(this);
    mEventListener = RandomRewardItem::EventUpdateRewardText.Add([self] { if (self) self->UpdateShowTextReward(); });
    mOfferListener = BaseOfferUI::EventNoThanksInWinPopup.Add([self](const std::string& anim) { if (self) self->OnNoThanks2(anim); });
}

void WinPopup::OnDisable() {
    RandomRewardItem::EventUpdateRewardText.Remove(mEventListener);
    BaseOfferUI::EventNoThanksInWinPopup.Remove(mOfferListener);
}

// Names come from the animation clips, so the strings must match the clip events letter for
// letter. An unknown name is ignored.
void WinPopup::OnAnimationEvent(const std::string& function) {
    if (function == "EndFillPart") EndFillPart();
    else if (function == "EndShowFull") EndShowFull();
    else if (function == "BackHomeMenu") BackHomeMenu();
}

// ---- opening ------------------------------------------------------------------------------------------------

void WinPopup::Init(const OptionalInitParams& initParams) {
    // The launch screen only opens it to have it built.
    if (StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    // The same popup object serves many wins. A flag left over from the last opening would make
    // BeginExit refuse every tap, GrantOnce refuse the reward or ChangeScenceOnNoThanks refuse to
    // leave.
    mExitStarted = mLeft = false;
    mGrants = mLeaves = 0;
    mOfferShown = mDirectCoins = mAlternativeShown = mPartOwned = false;
    GameData& data = *GameData::I();
    data.SetNeedRandomEnemy(true);
    // OnButtonGetItAds shrinks these two buttons to scale zero to hide them, so each opening has
    // to bring them back to full size.
    for (const auto& b : {buttonGetItAds, buttonNoThanks})
        if (b) b->GetGameObject()->GetTransform().SetLocalScale(glm::vec3(1.0f));
    mIsLiveEndShow = true;
    eventAnimator.PlayAnimShow(nullptr, true);
    // Must be read before UpdateUI, because applying the win may move the big-boss index and
    // BackMenuAfterWin compares the two.
    const int indexBefore = data.indexBigBoss();
    UpdateUI();
    // Needs the book as it stands after the win, hence after UpdateUI. Exits that UpdateUI starts
    // by itself are delayed, so they still find _nameBackMenu set when they run.
    const auto back = StoryResults::BackMenuAfterWin(StoryResults::ReadBook(), StoryResults::CurrentContext(),
                                                     GlobalInfo::currentConfigShowNpc.get(), indexBefore);
    _nameBackMenu = back.menu;
    // The flag is only raised here and never lowered, so a win that does not ask for the backup
    // leaves an earlier request standing.
    if (back.backupBigBossIndex) GlobalInfo::canBackupBigBossIndex = true;
    if (TrackingManager* tracking = TrackingManager::I()) tracking->RequestATTracking(1.0f);
}

void WinPopup::UpdateUI() {
    if (buttonNoThanks) buttonNoThanks->GetGameObject()->SetActive(true);
    GameData& data = *GameData::I();
    // P is taken before the win is written and stays the list index of the level just won, with L
    // as its number counted from one. CurrentOfferRow reads the progress afresh, so after
    // WriteBook it sees the saved result of the win and not P.
    const int P = data.GetStoryModeProgress();
    const int L = P + 1;
    const StoryContext ctx = StoryResults::CurrentContext();
    StoryBook book = StoryResults::ReadBook();
    mCase = StoryResults::ApplyWin(book, ctx);
    StoryResults::WriteBook(book); // before anything is shown, so a failing ad or offer never undoes it

    GlobalInfo::canShowButtonShop = true;
    _percent = 0.0f;
    const ConfigShowNpcOnMatchRecord* level = GlobalInfo::currentConfigShowNpc.get();
    // Decided by the unlock type alone. The reward behind it may still be coins, or a part the
    // player already owns, and the branches below sort that out.
    _isRewardPart = level && level->unlockType != eUnlockType::None;
    if (areaRewardCoin) areaRewardCoin->SetActive(!_isRewardPart);
    if (areaRewardPart) areaRewardPart->SetActive(_isRewardPart);
    _configPart = nullptr;

    if (ctx.bigBossFight) {
        // No part bar after a big boss: the template shows it, so a boss win would draw it over the coins.
        if (areaProgressReward) areaProgressReward->SetActive(false);
        // With P above zero the coins are shown on the spin and wait for a button. On the very
        // first progress ShowRewardGold pays and leaves without a tap. A missing boss record gives
        // an amount of 0 here.
        if (P != 0) {
            const int amount = GlobalInfo::currentBigBoss ? GlobalInfo::currentBigBoss->rewardAmount : 0;
            _rewardData = RewardData(RewardType::COIN, amount);
            ShowAmount(amount);
            SetCoinPile(arrayImgGold, amount);
            if (holderReward) {
                holderReward->SetData(_rewardData);
                holderReward->UpdateUI();
            }
            PlayState("ShowCoinSpin");
        } else {
            ShowRewardGold(L, false);
        }
        // A big boss ends here, so the offer, bar and daily task steps below belong to story
        // fights.
        return;
    }

    const auto& levels = StoryLevels();
    if (_isRewardPart) {
        const ConfigPart* part = level->reward._Type == RewardType::PART ? PartById(level->reward._Amount) : nullptr;
        if (level->reward._Type == RewardType::PART && !part)
            engine::Log::Warning("WinPopup: the level's reward names no part (", level->reward._Amount, "); it counts as none");
        if (part) {
            // Ownership must be read before the UnlockPart call below, otherwise a free part would
            // look already owned and turn into its alternative reward.
            const bool owned = data.GetPartUnlockSave(part->partId)->unlocked;
            _rewardData = owned ? level->alternativeReward : level->reward;
            if (areaImgAlternativeCoin) areaImgAlternativeCoin->SetActive(owned);
            _configPart = part;
            if (areaImgPart) areaImgPart->GetGameObject()->SetActive(!owned);
            if (!owned) {
                if (areaImgPart) areaImgPart->SetDataInWinPopup(part->partId);
                // The promise records which part was won and at which progress. It stays in the
                // record when the player declines, and OnRewardPart or a completed ad in
                // OnRewardAdsPart removes it.
                const PartStoryInfo promise{part->partId, P};
                if (level->unlockType == eUnlockType::Free) data.UnlockPart(part->partId, eUnlockType::Free, Identifier);
                data.AddPartStoryInfo(promise);
                if (data.stepTutorialEditHero() != 3) GlobalInfo::showPartTypeInit = part->partType;
            } else {
                ShowAmount(_rewardData._Amount);
                SetCoinPile(arrayImgAlternativeGold, _rewardData._Amount);
                if (holderReward) {
                    holderReward->SetData(_rewardData);
                    holderReward->UpdateUI();
                }
            }
            // An owned part is shown as its alternative reward. mAlternativeShown can later turn
            // the win into a direct coin grant, while mPartOwned is passed to Presentation.
            mAlternativeShown = owned;
            mPartOwned = owned;
        } else {
            _rewardData = level->reward;
            if (areaImgAlternativeCoin) areaImgAlternativeCoin->SetActive(true);
            if (areaImgPart) areaImgPart->GetGameObject()->SetActive(false);
            ShowAmount(_rewardData._Amount);
            SetCoinPile(arrayImgAlternativeGold, _rewardData._Amount);
            if (holderReward) {
                holderReward->SetData(_rewardData);
                holderReward->UpdateUI();
            }
            // Takes the same direct coin route as an owned part, but mPartOwned stays false
            // because there is no part to own.
            mAlternativeShown = true;
        }
        // A free part offers only the claim button. Any other unlock type offers the ad button
        // together with the decline button.
        const bool free = level->unlockType == eUnlockType::Free;
        if (buttonRewardPart) buttonRewardPart->GetGameObject()->SetActive(free);
        if (buttonRewardAdsPart) buttonRewardAdsPart->GetGameObject()->SetActive(!free);
        if (buttonNoThanks) buttonNoThanks->GetGameObject()->SetActive(!free);
    } else {
        // The amount rises by 10 with each full ten levels. With P = 26, L is 27, and 27 / 10 * 10
        // + 30 gives 50. Levels 1 to 9 give 30.
        _rewardData = RewardData(RewardType::COIN, GetGoldAmountByLevel(L));
        ShowAmount(_rewardData._Amount);
        SetCoinPile(arrayImgGold, _rewardData._Amount);
        if (holderReward) {
            holderReward->SetData(_rewardData);
            holderReward->UpdateUI();
        }
    }

    const bool coinAhead = StoryResults::CoinAhead(levels, P);
    LevelOfferInfo* row = CurrentOfferRow();
    // Coins are granted without a tap only when no offer is configured for this progress. A
    // configured offer turns that off even when CheckCanShowPopup then refuses to show it.
    if (!row || row->popupType == PopupType::NONE) {
        mDirectCoins = mAlternativeShown;
    } else {
        mDirectCoins = false;
        if (OfferPopup::CheckCanShowPopup(*row)) {
            ShowOffer(*row);
            mOfferShown = true;
        }
    }
    // Whether the offer found a panel is asked only after ShowOffer has run its Init. Without an
    // embedded popup the answer is false.
    const bool offerNotFound = mOfferShown && offerPopup && offerPopup->isNotFoundPopup();
    // The bar needs a level record, gives way to a direct coin grant and is hidden while a coin
    // level lies before the next part.
    const bool barShown = level && !mDirectCoins && !coinAhead;
    if (areaProgressReward) areaProgressReward->SetActive(barShown);
    StoryResults::WinShowInputs in{barShown, 0.0f, mPartOwned, level ? level->unlockType : eUnlockType::None,
                                   mOfferShown, offerNotFound, _isRewardPart, mDirectCoins};
    if (barShown) {
        // The fill is the place in the segment divided by its length: place 2 of 5 gives 0.4, and
        // place 5 of 5 has remainder 0 and counts as full, 1. The silhouette belongs to the level
        // whose part ends the segment, and -1 leaves the sprites alone.
        const auto bar = StoryResults::Bar(levels, P);
        if (bar.silhouette >= 0)
            if (const ConfigPart* shape = PartById(levels[static_cast<size_t>(bar.silhouette)].reward._Amount)) {
                if (imgProgressPart) {
                    imgProgressPart->SetSprite(GetSpriteFillPart(shape->partType, false));
                    imgProgressPart->SetNativeSize();
                }
                if (imgProgressPartFill) {
                    imgProgressPartFill->SetSprite(GetSpriteFillPart(shape->partType, true));
                    imgProgressPartFill->SetNativeSize();
                }
            }
        // _percent also steers OnNoThanks. Without a bar it keeps the 0 set above, so a decline
        // looks for an offer first.
        _percent = bar.fill;
        in.fill = bar.fill;
    } else if (imgProgressPartFill) {
        imgProgressPartFill->SetFillAmount(0.0f);
    }
    const auto show = StoryResults::Presentation(in);
    // ShowRewardGold claims the exit itself, so the buttons are dead from here until its delayed
    // grant.
    if (show.directCoins) {
        ShowRewardGold(L, true);
    } else if (show.holdThenLeave) {
        // No panel for the offer: hold the reward a moment, then leave by itself.
        mExitStarted = true;
        engine::Ref<WinPopup> self(this);
        eventAnimator.PlayAnimOtherAnim(show.state, StoryResults::HoldNoPanelSeconds,
                                        [self] { if (self) self->ChangeScenceOnNoThanks(); }, true);
    } else {
        PlayState(show.state);
    }
    if (barShown) AnimateBar();

    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Win_Battle);
    const auto* tasks = ConfigDataManager::configDailyTask.get();
    // The hero counter moves only when the daily task table really holds such a task and the level
    // just won is marked Boss. The battle counter above has no such condition.
    const bool defeatTask = tasks && std::any_of(tasks->records.begin(), tasks->records.end(), [](const auto& r) {
                                return r.taskType == eDailyTaskType::Defeat_Hero;
                            });
    if (defeatTask && level && level->bossType == eBossType::Boss) GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Defeat_Hero);
}

// Starts the bar about a third below its target and fills it after a delay, so the player sees
// progress being added. A _percent of 0.4 starts near 0.07, and 0.2 is clamped to start at 0.
void WinPopup::AnimateBar() {
    if (!imgProgressPartFill) return;
    engine::Object* fill = imgProgressPartFill.Get();
    // A fill still running from an earlier opening would fight with the new one over the same
    // image.
    engine::Tweens::Kill(fill, false);
    imgProgressPartFill->SetFillAmount(std::max(0.0f, _percent - 0.33f));
    engine::Ref<engine::ui::Image> image = imgProgressPartFill;
    engine::Tweens::Fill(fill, [image] { return image ? image->fillAmount : 0.0f; },
                         [image](const float& v) { if (image) image->SetFillAmount(v); }, _percent, 0.4f)
        ->SetDelay(1.2f)
        .SetEase(engine::Ease::Linear);
    if (imgDotQuestion) imgDotQuestion->GetGameObject()->SetActive(_percent < 1.0f);
    if (textProgressReward) {
        // Read after SetFillAmount above, so the number starts where the bar does. The start is
        // cut to a whole percent and the target is rounded, so two thirds ends at 67. Delay,
        // length and easing match the bar's so that both move together.
        const int from = static_cast<int>(imgProgressPartFill->fillAmount * 100.0f);
        const int to = static_cast<int>(std::nearbyint(_percent * 100.0f));
        textProgressReward->SetText(std::to_string(from));
        engine::Ref<engine::ui::Text> label = textProgressReward;
        engine::Tweens::To<float>([from] { return static_cast<float>(from); },
                                  [label](const float& v) { if (label) label->SetText(std::to_string(static_cast<int>(v))); },
                                  static_cast<float>(to), 0.4f, label.Get())
            ->SetDelay(1.2f)
            .SetEase(engine::Ease::Linear);
    }
}

// ---- what the screen shows ----------------------------------------------------------------------------------

std::string WinPopup::GetSpriteFillPart(ePartType partType, bool isFill) const {
    // Left and right limbs share one drawing. A type outside the list gives an empty sprite name.
    switch (partType) {
    case ePartType::Body: return isFill ? spriteBodyFill : spriteBody;
    case ePartType::Head: return isFill ? spriteHeadFill : spriteHead;
    case ePartType::R_Foot:
    case ePartType::L_Foot: return isFill ? spriteLegFill : spriteLeg;
    case ePartType::R_Hand:
    case ePartType::L_Hand: return isFill ? spriteArmFill : spriteArm;
    default: return {};
    }
}

void WinPopup::UpdateShowTextReward() {
    if (holderReward) holderReward->UpdateAdsAmount(textAmountAds.Get(), textDecription.Get());
}

// Both labels are written because only one of the two reward areas may be visible, and the caller
// need not know which.
void WinPopup::ShowAmount(int amount) {
    if (textReward) textReward->SetText(std::to_string(amount));
    if (textRewardAlternativeGold) textRewardAlternativeGold->SetText(std::to_string(amount));
}

void WinPopup::SetCoinPile(const std::vector<engine::Ref<engine::GameObject>>& piles, int amount) {
    const GlobalInfo* info = GlobalInfo::I();
    std::vector<engine::GameObject*> raw;
    for (const auto& p : piles) raw.push_back(p.Get());
    if (info) info->SetImageGold(raw, amount);
}

void WinPopup::PlayState(const std::string& state) {
    if (eventAnimator.animatorMenu && !state.empty()) eventAnimator.animatorMenu->Play(state, true);
}

// Rows repeat once the table runs out: progress 13 with 10 rows gives row (13 - 1) mod 10 = 2. The
// pointer leads into the loaded table itself, so it is good only as long as that table is. Null
// means progress below 1, no rows or no table.
LevelOfferInfo* WinPopup::CurrentOfferRow() const {
    auto* offers = ConfigDataManager::configOffer.get();
    const auto row = StoryResults::OfferRow(GameData::I()->GetStoryModeProgress(), offers ? offers->records.size() : 0);
    return row ? &offers->records[*row] : nullptr;
}

void WinPopup::ShowOffer(LevelOfferInfo& info) {
    if (!offerPopup) return;
    // The nested offer is the shop's own template: its panels learn here that their close leaves the battle
    // (else it pops a popup that was never pushed, and the screen stays).
    for (const auto& panel : offerPopup->REWARD)
        if (panel) panel->isInsideWinPopup = true;
    offerPopup->GetGameObject()->SetActive(true);
    offerPopup->Init(InitParams{&info, std::any()});
}

// The path without buttons: it shows the coins, waits, grants them once and leaves. UpdateUI uses
// it for a first-progress boss win and for direct coins.
void WinPopup::ShowRewardGold(int level, bool isRewardGold) {
    mExitStarted = true; // the grant below is this opening's exit
    if (buttonNoThanks) buttonNoThanks->GetGameObject()->SetActive(false);
    if (eventAnimator.animatorMenu) eventAnimator.animatorMenu->SetTrigger("ShowCoin");
    int amount = GetGoldAmountByLevel(level);
    // A big boss's own reward comes first, then the amount UpdateUI already chose when
    // isRewardGold is set, and otherwise the level formula.
    if (GlobalInfo::canShowBigBoss && GlobalInfo::currentBigBoss) amount = GlobalInfo::currentBigBoss->rewardAmount;
    else if (isRewardGold) amount = _rewardData._Amount;
    ShowAmount(amount);
    SetCoinPile(arrayImgGold, amount);
    // Overwritten so that the grant pays the number on the label, whether it goes through
    // holderReward or through GrantOnce's fallback.
    _rewardData = RewardData(RewardType::COIN, amount);
    if (holderReward) holderReward->SetData(_rewardData);
    GetGameObject()->SetActive(false);
    engine::Ref<WinPopup> self(this);
    engine::Tweens::DelayedCall(
        DelayRealSeconds,
        [self] {
            if (!self) return;
            if (self->holderReward) self->holderReward->UpdateUI();
            self->GrantOnce("REWARD", 1, [self] { if (self) self->ChangeScenceOnNoThanks(); });
        },
        true, GetGameObject());
}

// ---- exits --------------------------------------------------------------------------------------------------

bool WinPopup::BeginExit() {
    if (mExitStarted) return false;
    mExitStarted = true;
    return true;
}

// When the grant is refused, `then` is not run, so a caller whose way out depends on it stays on
// the screen.
bool WinPopup::GrantOnce(const std::string& reason, int multip, UIAction then) {
    if (mGrants > 0) {
        engine::Log::Warning("WinPopup: this win was rewarded already; nothing more is granted");
        return false;
    }
    // Counted before the reward call, so a callback that comes back here at once is already
    // refused.
    ++mGrants;
    if (holderReward) {
        holderReward->AddRewards(reason, Identifier, multip, true, std::move(then));
    } else {
        // The fallback does not use multip. Nothing is lost by that, since OnRewardAds passes 1
        // when there is no holderReward and the other callers always pass 1.
        GlobalInfo::EventShowRewardPopup({_rewardData}, reason, Identifier, std::move(then), true, true, true);
    }
    return true;
}

void WinPopup::ChangeScenceOnNoThanks() {
    // Grants, clip events and offer callbacks can all arrive here for the same win. Only the first
    // one shows an ad and changes the scene.
    if (mLeft) return;
    mLeft = true;
    mExitStarted = true; // a clip event can lead away too: the back key then has nothing left to do
    ++mLeaves;
    if (areaImgPart) areaImgPart->CheckKillRotatePart();
    // Copied so the ad callback does not need this popup to be alive when the ad closes.
    const std::string back = _nameBackMenu;
    // A negative progress leaves at once, without an interstitial.
    if (GameData::I()->GetStoryModeProgress() < 0) {
        GlobalInfo::ChangeScence(back);
        return;
    }
    GameAds::ShowInter(
        [back] {
            if (GameAds::canShowAdsInter) GlobalInfo::canShowRemoveAds = true;
            GlobalInfo::ChangeScence(back);
        },
        Identifier, false);
}

// Passing false skips the interstitial. The handlers that have just shown a rewarded ad use it, so
// the player does not get two ads in a row.
void WinPopup::Leave(bool withInterstitial) {
    if (withInterstitial) {
        ChangeScenceOnNoThanks();
        return;
    }
    if (mLeft) return;
    mLeft = true;
    ++mLeaves;
    if (areaImgPart) areaImgPart->CheckKillRotatePart();
    GlobalInfo::ChangeScence(_nameBackMenu);
}

void WinPopup::HandleSafeChoice() {
    // The back key declines, even with the decline button hidden, unless an exit is under way.
    if (mExitStarted) return;
    OnNoThanks();
}

void WinPopup::OnNoThanks() {
    // Comes before BeginExit because opening an offer is not an exit yet: the gate has to stay
    // open until the offer closes through OnNoThanks2. With a full bar the offer is not tried.
    if (_percent < 1.0f && CheckOffer()) return;
    if (!BeginExit()) return;
    AudioManager::Play(MenuSoundIndex::CLICK);
    const std::string state = _percent >= 1.0f ? "HideFullAds" : eventAnimator.nameAnimHide;
    engine::Ref<WinPopup> self(this);
    eventAnimator.PlayAnim(
        state, eventAnimator.durationHide,
        [self] {
            if (!self) return;
            // A part is not paid here. A free one was unlocked in UpdateUI, and one that costs an
            // ad stays a promise unless the ad was watched. Anything else is granted once, and the
            // scene changes after that.
            if (self->_rewardData._Type == RewardType::PART) self->ChangeScenceOnNoThanks();
            else self->GrantOnce("REWARD", 1, [self] { if (self) self->ChangeScenceOnNoThanks(); });
        },
        true);
}

// Sets mExitStarted directly instead of asking BeginExit, since an exit already marked as started
// must not block the way out. Only mLeft can stop it.
void WinPopup::OnNoThanks2(const std::string& anim) {
    // The embedded offer's close is this opening's exit, whichever way the offer was opened.
    if (mLeft) return;
    mExitStarted = true;
    AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<WinPopup> self(this);
    eventAnimator.PlayAnim(anim, eventAnimator.durationHide, [self] { if (self) self->ChangeScenceOnNoThanks(); }, true);
}

// Returns true when the decline was spent on opening the offer and the caller must stop. False
// lets the decline go on.
bool WinPopup::CheckOffer() {
    if (mExitStarted) return false;
    // This state shows big-boss coins, and a decline there goes straight to the grant.
    if (eventAnimator.animatorMenu && eventAnimator.animatorMenu->CurrentStateName() == "ShowCoinSpin") return false;
    LevelOfferInfo* row = CurrentOfferRow();
    if (!row || row->popupType == PopupType::NONE || GlobalInfo::CheckOwnerPartOffer(*row)) return false;
    // Without a reward part the hide state is played, yet the answer is still false, so OnNoThanks
    // carries on with its normal exit.
    if (!_isRewardPart) {
        PlayState("Hide");
        return false;
    }
    PlayState("ShowFullAdsReward");
    mOfferShown = true;
    ShowOffer(*row);
    return true;
}

void WinPopup::OnRewardAds() {
    // Claimed before the ad opens, so no other button can act while it loads or plays.
    if (!BeginExit()) return;
    AudioManager::Play(MenuSoundIndex::CLICK);
    // Stops the multiplier where the player tapped. The success callback reads Multi only after
    // the ad, and a failed ad sets it moving again.
    if (holderReward) holderReward->Pause();
    engine::Ref<WinPopup> self(this);
    GameAds::ShowRewardAds(
        Identifier, "",
        [self] {
            if (!self) return;
            // True only when the saved progress is exactly 1, and any other value clears it.
            GameAds::isShowAdsRewardInWinPopup = GameData::I()->GetStoryModeProgress() == 1;
            self->eventAnimator.PlayAnimHide(nullptr, true);
            const int multi = self->holderReward ? self->holderReward->Multi : 1;
            self->GrantOnce("ADS", multi, [self] { if (self) self->Leave(false); });
        },
        [self] {
            if (!self) return;
            self->mExitStarted = false;
            if (self->holderReward) self->holderReward->Play();
            self->eventAnimator.PlayAnimShow(nullptr, true);
        });
    // Counts the tap itself, whatever becomes of the ad.
    GameTracking::TrackButtonClick("button_getbonus_win", Identifier);
}

void WinPopup::OnRewardPart() {
    if (!BeginExit()) return;
    AudioManager::Play(MenuSoundIndex::CLICK);
    // The part is being claimed now, so the promise made in UpdateUI is withdrawn.
    if (_configPart) GameData::I()->RemovePartStoryInfo(_configPart->partId);
    eventAnimator.PlayAnimHide(nullptr, true);
    // This reward does not pass through GrantOnce, so it is counted by hand to make a later grant
    // refuse.
    ++mGrants;
    engine::Ref<WinPopup> self(this);
    GlobalInfo::EventShowRewardPopup({_rewardData}, "Reward part in battle boss", Identifier,
                                     [self] { if (self) self->ChangeScenceOnNoThanks(); }, true, true, true);
}

void WinPopup::OnRewardAdsPart() {
    if (!BeginExit()) return;
    engine::Ref<WinPopup> self(this);
    GameAds::ShowRewardAds(
        Identifier, "Ads Reward Part",
        [self] {
            if (!self) return;
            // The promise is withdrawn only after a completed ad. A failed one leaves it in the
            // record and reopens the exit for another try.
            if (self->_configPart) GameData::I()->RemovePartStoryInfo(self->_configPart->partId);
            self->eventAnimator.PlayAnimHide(nullptr, true);
            ++self->mGrants;
            GlobalInfo::EventShowRewardPopup({self->_rewardData}, "Reward part in battle boss", Identifier,
                                             [self] { if (self) self->Leave(false); }, true, true, true);
        },
        [self] {
            if (!self) return;
            self->mExitStarted = false;
            self->eventAnimator.PlayAnimShow(nullptr, true);
        });
}

// Pays like OnNoThanks, but never looks for an offer and always plays the same hide state.
void WinPopup::OnButtonGetIt() {
    if (!BeginExit()) return;
    AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<WinPopup> self(this);
    eventAnimator.PlayAnim(
        "HideReward", eventAnimator.durationHide,
        [self] {
            if (!self) return;
            if (self->_rewardData._Type == RewardType::PART) self->ChangeScenceOnNoThanks();
            else self->GrantOnce("REWARD", 1, [self] { if (self) self->ChangeScenceOnNoThanks(); });
        },
        true);
}

void WinPopup::OnButtonGetItAds() {
    if (!BeginExit()) return;
    AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<WinPopup> self(this);
    GameAds::ShowRewardAds(
        Identifier, "Part",
        [self] {
            if (!self) return;
            const auto& level = GlobalInfo::currentConfigShowNpc;
            // The check against the part table keeps an id outside it from reaching UnlockPart.
            if (level && level->reward._Type == RewardType::PART && PartById(level->reward._Amount))
                GameData::I()->UnlockPart(level->reward._Amount, eUnlockType::Ads, Identifier);
            for (const auto& b : {self->buttonGetItAds, self->buttonNoThanks})
                if (b) b->GetGameObject()->GetTransform().SetLocalScale(glm::vec3(0.0f));
            // A second second of real time, then the decline leads away (the part is not a coin grant).
            engine::Tweens::DelayedCall(
                DelayRealSeconds,
                [self] {
                    if (!self) return;
                    // The gate was taken by this handler's own tap. OnNoThanks asks BeginExit
                    // again and would do nothing if the gate were still closed.
                    self->mExitStarted = false;
                    self->OnNoThanks();
                },
                true, self->GetGameObject());
        },
        [self] {
            if (self) self->mExitStarted = false; // the screen stays as it was
        });
}

// ---- clip events --------------------------------------------------------------------------------------------

void WinPopup::EndFillPart() {
    LevelOfferInfo* row = CurrentOfferRow();
    // Asks again whether the offer may be shown, because the clip reaches this event some time
    // after UpdateUI made its choice.
    if (!row || row->popupType == PopupType::NONE || !OfferPopup::CheckCanShowPopup(*row)) return;
    // If a tap has already started an exit, the clip's event must not put an offer on top of it.
    if (!BeginExit()) return;
    GetGameObject()->SetActive(false);
    engine::Ref<WinPopup> self(this);
    // Here the offer is pushed as a screen of its own, not shown in the embedded popup. The
    // callback handed over with the row is what leads away afterwards.
    CanvasManager::Push(OfferPopup::Identifier,
                        InitParams{row, UIAction([self] { if (self) self->ChangeScenceOnNoThanks(); })});
}

void WinPopup::EndShowFull() {
    // Init arms this flag, so the event leaves at most once for each opening even if the clip
    // plays again.
    if (!mIsLiveEndShow) return;
    mIsLiveEndShow = false;
    ChangeScenceOnNoThanks();
}

// Skips BeginExit, so it leaves even while another exit is running. mLeft then turns that other
// exit's scene change into nothing.
void WinPopup::BackHomeMenu() { ChangeScenceOnNoThanks(); }
