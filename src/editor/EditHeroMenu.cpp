/*
 * Runs the hub screen: wires its buttons, prepares it at each opening, decides which entries are
 * offered and hands over to popups, the battle pass or a fight. Awake does the wiring once, Init
 * rebuilds the visible state from the player record, and OnEnable and OnDisable add and remove the
 * listeners on static events that refresh single entries in between. The gate methods read the
 * record afresh at each call, so they serve both Init and those events. Most popup buttons set
 * _goToOtherMenu before the push, and the popup's close action, or a failed push, clears it again
 * through ReturnToHub. Callbacks hold a Ref to the hub and test it, because they can run after the
 * hub is gone.
 */
#include "editor/EditHeroMenu.h"
#include "framework/helpers/GameHelper.h"
#include "screens/story/LevelBossManager.h"

#include <algorithm>
#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/record/ShopPackCatalogue.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "economy/EconomyHubEvents.h"
#include "editor/AnimPartInfo.h"
#include "editor/EditHeroPartCellView.h"
#include "editor/HubHighlightEffect.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "framework/ProcessState.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"
#include "screens/debug/CheatMenu.h"
#include "screens/debug/DebugPanels.h"
#include "services/GameAds.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(EditHeroMenu)
KF_REGISTER_RESET(EditHeroMenu::ResetForTests)

namespace {

// Reads the object's own switch only; a hidden parent does not make this false.
template <class C> bool IsShown(const engine::Ref<C>& component) {
    return component && component->GetGameObject()->ActiveSelf();
}

} // namespace

// These members are static, so listeners and the flag would otherwise carry over from one test to
// the next.
void EditHeroMenu::ResetForTests() {
    eventFadeObjWhenMergePart.Clear();
    eventFullPartChar.Clear();
    backupPartWeapon = false;
}

// Null when there is no such menu or when the menu found is of another class, so callers have to
// test the result.
EditHeroMenu* EditHeroMenu::I() {
    return dynamic_cast<EditHeroMenu*>(KFramework::CanvasManager::GetMenu(Identifier, false));
}

// The seam is built on first use and lives until the program ends. Its callbacks may be empty,
// which is why each one is tested before it is called.
EditHeroMenu::BootSeam& EditHeroMenu::Boot() {
    static BootSeam seam;
    return seam;
}

// ---- creation ------------------------------------------------------------------------------------------------

void EditHeroMenu::OnButton(const engine::Ref<engine::ui::Button>& button, void (EditHeroMenu::*handler)()) {
    // A button the template does not have is skipped, so the calls in Awake need no checks of
    // their own.
    if (!button) return;
    engine::Ref<EditHeroMenu> self(this);
    button->onClick.AddListener([self, handler] {
        if (self) (self.Get()->*handler)();
    });
}

void EditHeroMenu::Awake() {
    if (Boot().setCanShowRatePopup) Boot().setCanShowRatePopup(true);
    OnButton(buttonSetting, &EditHeroMenu::OnSetting);
    OnButton(buttonFight, &EditHeroMenu::OnButtonFight);
    OnButton(buttonNoThanks, &EditHeroMenu::OnNoThanks);
    OnButton(buttonBattlePass, &EditHeroMenu::OnBattlePass);
    OnButton(buttonDailyReward, &EditHeroMenu::OnDailyReward);
    OnButton(buttonGoToBigBoss, &EditHeroMenu::OnGoToBigBoss);
    OnButton(buttonLimitedOffer, &EditHeroMenu::OnLimitedOffer);
    OnButton(buttonShop, &EditHeroMenu::OnShop);
    OnButton(buttonDailyTask, &EditHeroMenu::OnDailyTask);
    OnButton(buttonSkipVS, &EditHeroMenu::OnSkipVS);
    // The fight gift is pressed in place of FIGHT.
    if (fightOfferInfo)
        if (auto* giftButton = fightOfferInfo->GetGameObject()->GetComponent<engine::ui::Button>())
            OnButton(engine::Ref<engine::ui::Button>(giftButton), &EditHeroMenu::OnButtonFight);
    // The coin bar's plus button is tracked as the hub's, and its close runs the hub's interstitial rule.
    if (coinBar) coinBar->nameParentMenu = Identifier;
    GameHelper::SetShown(buttonSkipVS, false);
    if (partScroller) partScroller->SetDataSource(this);
    // The two step buttons are held as plain objects, so their Button component has to be looked
    // up before a handler can be attached.
    auto stepButton = [&](const engine::Ref<engine::GameObject>& holder, void (EditHeroMenu::*handler)()) {
        if (holder)
            if (auto* button = holder->GetComponent<engine::ui::Button>()) OnButton(engine::Ref<engine::ui::Button>(button), handler);
    };
    stepButton(buttonPrevious, &EditHeroMenu::OnPreviousPartType);
    stepButton(buttonNext, &EditHeroMenu::OnNextPartType);
    if (buttonDebug) {
        buttonDebug->GetGameObject()->SetActive(DebugPanels::StartedWithDebug());
        OnButton(buttonDebug, &EditHeroMenu::OnDebug);
    }
    // The showcase gets its way back to the hub here.
    if (AnimPartInfo* show = AnimInfo()) show->hub.Reset(this);
    // The effect is built only when the object carries an OutlineHighlight. Without one mHighlight
    // stays null, and OnEnable and OnDisable leave the shared highlight service alone.
    if (highlightEffect)
        if (auto* outline = highlightEffect->GetComponent<engine::OutlineHighlight>())
            mHighlight = std::make_shared<HubHighlightEffect>(outline);
}

void EditHeroMenu::Start() {
    const GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    // The label reads "FIGHT" only when a remote config exists and its flag is on; with no config
    // it falls back to "No, Thanks".
    if (textNoThanks) textNoThanks->SetTerm(remote && remote->canShowOptionFightMain ? "FIGHT" : "No, Thanks");
    // The strip's first cells (on the first run the tutorial parts) come from this load.
    if (partScroller) partScroller->ReloadData(0.0f);
}

// ---- opening -------------------------------------------------------------------------------------------------

void EditHeroMenu::Init(const KFramework::OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    GameData* data = GameData::I();
    // Everything below reads the player record, so without it the opening ends here, after the
    // base menu's own set-up.
    if (!data || !data->IsLoaded()) {
        engine::Log::Error("hub: opened before the player record was loaded");
        return;
    }
    // 1.
    _canStopStepShowPopup = false;
    _goToOtherMenu = false;
    GameHelper::SetShown(parentSound, data->SoundStatus());
    // 2. The first run: the saved build becomes the default hero and the four tutorial parts can be picked.
    const int matchCount = data->GetMatchCount();
    // Three cases: after the first match there is no tutorial; before it, step 0 is the tutorial
    // run, and a later step shows the first-battle hero just as a played record does.
    if (matchCount != 0) {
        isTutorialPart = false;
        GlobalInfo::ShowHeroFirstBattle();
    } else {
        isTutorialPart = data->stepTutorialEditHero() == 0;
        if (isTutorialPart) {
            auto& ids = data->CurrentCharacter()->partsId;
            // The default ids overwrite the saved build in place, so the build needs at least as
            // many slots as charDefault has entries.
            std::copy(GlobalInfo::charDefault.begin(), GlobalInfo::charDefault.end(), ids.begin());
            for (int id : GlobalInfo::charTutorial) data->GetPartUnlockSave(id)->unlocked = true;
            // The build and the unlock flags were changed directly inside the record, so the
            // change has to be reported by hand.
            data->SetDataChanged(true);
        } else {
            GlobalInfo::ShowHeroFirstBattle();
        }
    }
    // 3.
    if (matchCount == 0) _isAwakeShowPopup = false;
    else ++counterOpenIAPPopup;
    // 4. Under the launch screen its hand-over plays the default and show transitions.
    if (matchCount == 0) PlayOrStopAnimPart(true);
    // While the launch screen is up, the coroutine only waits for the transitions and then calls
    // AfterShow. Otherwise, once a match has been played, the default and show transitions are
    // chained here: the part animation starts right after the show is started, while AfterShow
    // waits for its end.
    if (KFramework::StartupScreen::isLoading) {
        StartCoroutine(CRAfterLaunchShow());
    } else if (matchCount != 0) {
        engine::Ref<EditHeroMenu> self(this);
        eventAnimMenu.PlayAnimDefault(
            [self] {
                if (!self) return;
                self->eventAnimMenu.PlayAnimShow(
                    [self] {
                        if (self) self->AfterShow();
                    },
                    false);
                self->PlayOrStopAnimPart(true);
            },
            false);
    }
    // 5.-6. The part strip and, outside the first run, the hub model of the saved build.
    if (_listAllPart.empty()) LoadData();
    else SortAllParts();
    if (!isTutorialPart) {
        // This is a reference into the player record, not a copy.
        CharacterPartsSave& saved = *data->CurrentCharacter();
        LoadHero(saved, saved.isWeaponPart, ePartType::Invalid, -1);
        // showPartTypeInit picks the type the strip opens on; OnDisable puts it back to Body, so a
        // request made elsewhere counts for one visit.
        indexButtonFilter = static_cast<int>(GlobalInfo::showPartTypeInit);
        UpdateFilter(GlobalInfo::showPartTypeInit, true);
    }
    // 7.
    if (!initUpdatePart) PlayIdleAnim();
    // 8.
    ShowSavedStats();
    // The row is refreshed after its area is switched on, and the search is made anew at each
    // opening.
    if (areaLevelBoss) {
        areaLevelBoss->SetActive(true);
        if (auto* row = areaLevelBoss->GetComponentInChildren<LevelBossManager>(true)) row->UpdateUI();
    }
    // 9.
    GameHelper::SetShown(highlightEffect, false);
    // FIGHT is made pressable again at each opening, whatever state the last visit left it in.
    if (buttonFight) buttonFight->interactable = true;
    // 10. The gates.
    CheckRemoveAds();
    CheckShowButtonDailyReward();
    CheckShowButtonBattlePass();
    CheckShowButtonShop();
    CheckShowButtonDailyTask();
    CheckShowIAPPopup();
    CheckShowOfferPopup();
    CheckShowBigBoss();
    CheckShowFightGift();
    // 11.-12.
    GameAds::ShowBannerAds(true, 0);
    // The shared difficulty is set to the story mode's at each opening.
    GlobalInfo::gameDifficult = data->GetDifficulty(GameMode::STORY);
    // 13.
    eventFadeObjWhenMergePart.Invoke(true);
    GameHelper::SetShown(buttonSkipVS, false);
    eventAnimMenu.disableActionCustom(false);
    RefreshLimitedOffer();
    // 14.
    if (data->GetStoryModeProgress() == 3)
        if (Boot().requestNotificationPermission) Boot().requestNotificationPermission();
    // 15.
    _isHaveLoadingMapBattle = false;
    mLoadFailed = false;
    RefreshTypeButtons();
    // 16.
    if (data->stepTutorialEditHero() > 0) DelayPartScrollerJump(true);
}

engine::Routine EditHeroMenu::CRAfterLaunchShow() {
    // The launch screen shows the hub once it is done; what the hub does after its own show waits for that.
    while (KFramework::StartupScreen::isLoading) co_await engine::NextFrame();
    // The show state is polled once a frame because the launch screen starts it, not this
    // coroutine. Without an animator this wait is skipped and only the fixed show time passes. The
    // order matters: waiting durationShow before the state is reached would call AfterShow too
    // early.
    engine::Animator* animator = eventAnimMenu.animatorMenu.Get();
    while (animator && animator->CurrentStateName() != eventAnimMenu.nameAnimShow) co_await engine::NextFrame();
    co_await engine::WaitSeconds(eventAnimMenu.durationShow);
    AfterShow();
}

void EditHeroMenu::AfterShow() {
    GameData* data = GameData::I();
    // This runs from a callback or after several waits, so the record is tested again here.
    if (!data || !data->IsLoaded()) return;
    // Two ways lead to the tutorial check: step 1 with the launch screen gone, or the battle pass
    // flag, which counts even while the launch screen is up. The flag is cleared afterwards so
    // that it works once.
    if ((!KFramework::StartupScreen::isLoading && data->stepTutorialEditHero() == 1) || GlobalInfo::canCheckTutorialMenuInBattlePassMenu) {
        GlobalInfo::CheckTutorialEditHero();
        GlobalInfo::canCheckTutorialMenuInBattlePassMenu = false;
    }
    // A listener id of 0 means none is attached. The test keeps a second AfterShow from adding the
    // scroll listener twice; OnDisable sets the id back to 0.
    if (data->stepTutorialEditHero() > 0 && scrollRect && mListenScroll == 0) {
        engine::Ref<EditHeroMenu> self(this);
        mListenScroll = scrollRect->onValueChanged.AddListener([self](glm::vec2 value) {
            if (self) self->OnScrollPart(value);
        });
    }
}

// ---- enabled / disabled --------------------------------------------------------------------------------------

void EditHeroMenu::ListenPlain(GameEvent<>& event, void (EditHeroMenu::*handler)()) {
    // The event's address is stored beside the listener id so that ClearHubListeners can remove it
    // later; the event therefore has to outlive the registration.
    engine::Ref<EditHeroMenu> self(this);
    mPlainListeners.emplace_back(&event, event.Add([self, handler] {
        if (self) (self.Get()->*handler)();
    }));
}

// What is added here has to be taken off in ClearHubListeners, or each new enabling would add
// another set of listeners. Events without arguments go through ListenPlain and need no id of
// their own; the others keep theirs in a member.
void EditHeroMenu::OnEnable() {
    engine::Ref<EditHeroMenu> self(this);
    ListenPlain(GameData::EventUpdateUIRemoveAds, &EditHeroMenu::CheckRemoveAds);
    ListenPlain(DailyRewardManager::EventUpdateUIDailyReward, &EditHeroMenu::CheckShowButtonDailyReward);
    ListenPlain(GameData::EventUpdateUIFightGift, &EditHeroMenu::CheckShowFightGift);
    ListenPlain(ShopPackCatalogue::EventOnPackRefreshed, &EditHeroMenu::OrderData);
    mListenChain = GameData::EventCheckStepShowPopup.Add([self](bool canDelay, std::function<void()> callback) {
        if (self) self->EventCheckStepShowPopup(canDelay, std::move(callback));
    });
    mListenSound = GameData::EventCheckSound.Add([self](bool status) {
        // One sound event drives both the sound and the music switch with the same status.
        if (!self) return;
        self->CheckSound(status);
        self->CheckMusic(status);
    });
    mListenMerge = eventFadeObjWhenMergePart.Add([self](bool status) {
        if (self) self->EventFadeObjWhenMergePart(status);
    });
    mListenFull = eventFullPartChar.Add([self](bool status, std::function<void()> action) {
        if (self) self->EventFullPartChar(status, action);
    });
    ListenToEconomy();
    if (mHighlight) FightServices::SetHighlightEffect(mHighlight);
}

void EditHeroMenu::ClearHubListeners() {
    for (auto& [event, id] : mPlainListeners) event->Remove(id);
    mPlainListeners.clear();
    GameData::EventCheckStepShowPopup.Remove(mListenChain);
    GameData::EventCheckSound.Remove(mListenSound);
    eventFadeObjWhenMergePart.Remove(mListenMerge);
    eventFullPartChar.Remove(mListenFull);
    EconomyHubEvents::ShowPartType.Remove(mListenPartType);
    EconomyHubEvents::TryOnPart.Remove(mListenTryOn);
    // The ids go back to 0 so that none of them names a listener already removed.
    mListenChain = mListenSound = mListenMerge = mListenFull = mListenPartType = mListenTryOn = 0;
}

void EditHeroMenu::OnDisable() {
    ClearHubListeners();
    // The service is cleared only while it still holds this hub's effect, so one set by someone
    // else in the meantime stays.
    if (mHighlight && FightServices::HighlightEffect() == mHighlight) FightServices::SetHighlightEffect({});
    // Left during its reveal: the reveal counts as ended, so the next opening restarts the idle loop (else
    // the return chain would wait for it and the next tap would reveal instead of equipping).
    if (initUpdatePart && cR_ChangePart) {
        initUpdatePart = false;
        _isDoneAnimMergePart = true;
        if (AnimPartInfo* show = AnimInfo()) show->mCanPlayAnim = false;
    }
    // The new-part badges are gone once the hub was seen.
    GlobalInfo::newPartId.clear();
    GlobalInfo::showPartTypeInit = ePartType::Body;
    if (scrollRect && mListenScroll != 0) scrollRect->onValueChanged.RemoveListener(mListenScroll);
    mListenScroll = 0;
    GameAds::ShowBannerAds(false, 0);
    // Ends the waits begun during this visit, such as the launch hand-over and the delayed No
    // Thanks button, so they do not act on a disabled hub.
    StopAllCoroutines();
    // The cells' sway stops with the hub.
    if (partScroller)
        for (engine::ui::ListViewCell* c : partScroller->ActiveCells())
            if (auto* cell = dynamic_cast<EditHeroPartCellView*>(c)) cell->PlayAnimPart(false);
}

// ---- gates ---------------------------------------------------------------------------------------------------

void EditHeroMenu::CheckShowButtonDailyReward() {
    GameData* data = GameData::I();
    DailyRewardManager* daily = DailyRewardManager::I();
    bool show = false;
    // The entry needs a story progress of at least 7 and a reward for today that is not yet
    // claimed.
    if (data && data->IsLoaded() && daily && data->GetStoryModeProgress() >= 7) {
        try {
            show = !daily->GetStatusClaimDailyReward(daily->indexClaimDailyReward());
        } catch (const std::exception& e) {
            // A reward that cannot be read leaves show at false, so the button is hidden and the
            // hub still opens.
            engine::Log::Warning("hub: today's daily reward cannot be read: ", e.what());
        }
    }
    GameHelper::SetShown(buttonDailyReward, show);
}

void EditHeroMenu::CheckShowButtonBattlePass() {
    GameData* data = GameData::I();
    // Both record flags must hold; the badge is refreshed only when the entry is visible.
    const bool show = data && data->IsLoaded() && data->isEnableEventBP_New() && data->canShowBP_New();
    GameHelper::SetShown(buttonBattlePass, show);
    if (show && notifyBattlePass) notifyBattlePass->UpdateUI();
}

void EditHeroMenu::CheckShowButtonShop() {
    GameData* data = GameData::I();
    // Progress 12 is the first that passes, and the global switch can still hold the shop back.
    GameHelper::SetShown(buttonShop, data && data->IsLoaded() && data->GetStoryModeProgress() > 11 && GlobalInfo::canShowButtonShop);
}

void EditHeroMenu::CheckShowButtonDailyTask() {
    GameData* data = GameData::I();
    const bool show = data && data->IsLoaded() && data->GetStoryModeProgress() > 13;
    // The result is also published globally, so it goes back to false whenever the gate fails.
    // Progress 14 is the first that passes.
    GlobalInfo::canEnableDailyTask = show;
    GameHelper::SetShown(buttonDailyTask, show);
}

// The button is hidden on every call, whatever the record says; Init and the remove-ads event both
// end here.
void EditHeroMenu::CheckRemoveAds() { GameHelper::SetShown(buttonRemoveAds, false); }

void EditHeroMenu::CheckShowOrHideObj(bool canShow) {
    GameHelper::SetShown(buttonPrevious, canShow);
    GameHelper::SetShown(buttonNext, canShow);
    GameHelper::SetShown(filterButtons, canShow);
    GameHelper::SetShown(areaLevelBoss, canShow);
    GameHelper::SetShown(buttonSetting, canShow);
    GameHelper::SetShown(buttonFight, canShow);
    GameHelper::SetShown(topBar, canShow);
    GameHelper::SetShown(holderGoToBigBoss, canShow);
    GameHelper::SetShown(holderLimitedOffer, canShow);
}

void EditHeroMenu::CheckSound(bool status) { GameHelper::SetShown(parentSound, status); }

void EditHeroMenu::CheckShowBigBoss() {
    // The shared boss choice is cleared before the gate, so it is reset even when the entry turns
    // out hidden.
    GlobalInfo::currentBigBoss.reset();
    GlobalInfo::canShowBigBoss = false;
    GameData* data = GameData::I();
    const bool show = data && data->IsLoaded() && data->enableEventBigBoss() && data->canFightBigBoss();
    GameHelper::SetShown(holderGoToBigBoss, show);
    if (!show) return;
    const int cycle = data->canShowFirstBoss() ? 5 : 10;
    const int n = data->levelCounterBigBoss();
    // The double remainder keeps r within 0 to cycle - 1 even for a negative counter: with a cycle
    // of 5, -1 gives 4.
    const int r = ((n % cycle) + cycle) % cycle;
    if (textLevelsLeft) textLevelsLeft->SetParameterValue(GlobalInfo::nameParamXlatValue, std::to_string(cycle - r));
    // A counter on a multiple of the cycle means full, except 0, which means nothing counted yet.
    // With a cycle of 5, a counter of 7 gives r = 2, 3 levels left and a fill of 0.4; a counter of
    // 5 gives r = 0 and a fill of 1, so the ready picture replaces the bar.
    const float fill = (r == 0 && n != 0) ? 1.0f : static_cast<float>(r) / static_cast<float>(cycle);
    // Below a full bar the counting is switched on if it was off; at a full bar the switch is left
    // as it is.
    if (fill < 1.0f && !data->canCounterLevelBigBoss()) data->SetCanCounterLevelBigBoss(true);
    const bool full = fill >= 1.0f;
    GameHelper::SetShown(imgReadyBG, full);
    GameHelper::SetShown(imgProgressBigBossBG, !full);
    if (!full && imgProgressBigBoss)
        if (auto* rect = engine::ui::RectTransform::Of(imgProgressBigBoss->GetGameObject())) rect->SetWidth(fill * BigBossBarWidth);
    // The entry shows the current boss's hub picture.
    const auto& table = ConfigDataManager::configBigBossInfo;
    const int index = data->indexBigBoss();
    // Without a table or with an index outside it, the picture stays as it was, while the bar and
    // text above are already updated.
    if (!table || index < 0 || index >= static_cast<int>(table->records.size())) return;
    const std::string& name = table->records[static_cast<size_t>(index)].nameBigBoss;
    const SpriteData* sprite = ConfigBigBossInfo::FindSprite(table->listSpirteBigBossEditHero, name);
    if (!sprite) {
        engine::Log::Warning("hub: the big boss '", name, "' has no hub picture");
        // The name is cleared so that the picture of an earlier boss does not stay on the entry.
        if (imgBigBoss) imgBigBoss->SetSprite("");
        return;
    }
    if (imgBigBoss) imgBigBoss->SetSprite(sprite->sprite.name);
}

void EditHeroMenu::CheckShowFightGift() {
    GameData* data = GameData::I();
    const ConfigFightGiftRecord* gift = nullptr;
    if (data && data->IsLoaded() && ConfigDataManager::configFightGift) {
        // Gifts are looked up for the level about to be played: progress 4 looks for level 5. The
        // first matching row wins.
        const int level = data->GetStoryModeProgress() + 1;
        for (const auto& record : ConfigDataManager::configFightGift->records)
            if (record.level == level) {
                gift = &record;
                break;
            }
    }
    const bool offer = gift && data->canShowFightGift();
    GameHelper::SetShown(groupOffer, offer);
    // The gift and the plain FIGHT group exclude each other; exactly one is switched on.
    GameHelper::SetShown(groupFight, !offer);
    // Hidden in both cases first. With an offer, the coroutine started at the end takes over the
    // button.
    GameHelper::SetShown(buttonNoThanks, false);
    if (!offer) return;
    if (fightOfferInfo) {
        // The row is assigned by value, so the offer view does not depend on the pointer into the
        // table.
        fightOfferInfo->config = *gift;
        fightOfferInfo->UpdateUI();
    }
    // No Thanks comes a moment later.
    if (buttonNoThanks) StartCoroutine(GlobalInfo::CheckShowNoThanks(engine::Ref<engine::GameObject>(buttonNoThanks->GetGameObject())));
}

// ---- the hub buttons -----------------------------------------------------------------------------------------

void EditHeroMenu::ReturnToHub() {
    // The flag is cleared before the interstitial rule runs, so the hub already counts as current
    // by then.
    _goToOtherMenu = false;
    GlobalInfo::CheckShowAdsInterGoToMenu();
}

bool EditHeroMenu::PushFromHub(const std::string& identifier, KFramework::InitParams params,
                               const std::function<void()>& onClose) {
    // A push that returns false and one that throws a standard exception end the same way: logged,
    // onClose run, false returned. Running onClose undoes what the button did beforehand, such as
    // setting _goToOtherMenu or hiding the plus button.
    try {
        if (KFramework::CanvasManager::Push(identifier, std::move(params))) return true;
        engine::Log::Error("hub: ", identifier, " did not open");
    } catch (const std::exception& e) {
        engine::Log::Error("hub: ", identifier, " cannot open: ", e.what());
    }
    // Nothing waits on a screen that is not there.
    if (onClose) onClose();
    return false;
}

void EditHeroMenu::OnSetting() {
    _goToOtherMenu = true;
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    engine::Ref<EditHeroMenu> self(this);
    // The same action is given twice: to the popup as its close action, and to PushFromHub for the
    // case that the popup does not open.
    KFramework::UIAction back = [self] {
        if (self) self->ReturnToHub();
    };
    PushFromHub(GlobalInfo::UISettingPopup, KFramework::InitParams{back}, back);
}

void EditHeroMenu::OnDailyReward() {
    _goToOtherMenu = true;
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    engine::Ref<EditHeroMenu> self(this);
    KFramework::UIAction back = [self] {
        if (!self) return;
        // A reward claimed in the popup should take the entry away, so the gate is asked again
        // before the hub resumes.
        self->CheckShowButtonDailyReward();
        self->ReturnToHub();
    };
    PushFromHub(GlobalInfo::UIDailyRewardPopup, KFramework::InitParams{back}, back);
}

void EditHeroMenu::OnGoToBigBoss() {
    _goToOtherMenu = true;
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    GameTracking::TrackButtonClick("button_icon_bigboss", Identifier);
    engine::Ref<EditHeroMenu> self(this);
    KFramework::UIAction back = [self] {
        if (self) self->ReturnToHub();
    };
    PushFromHub(GlobalInfo::UIBigBossPopup, KFramework::InitParams{back}, back);
}

void EditHeroMenu::OnDailyTask() {
    _goToOtherMenu = true;
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    GameTracking::TrackButtonClick("button_mission", Identifier);
    engine::Ref<EditHeroMenu> self(this);
    KFramework::UIAction back = [self] {
        if (self) self->ReturnToHub();
    };
    PushFromHub(GlobalInfo::UIDailyTaskPopup, KFramework::InitParams{back}, back);
}

void EditHeroMenu::OnShop() {
    _goToOtherMenu = true;
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    // The plus button is off while the shop is open. The back action restores it, and as it also
    // runs on a failed push, the button cannot stay hidden.
    GameHelper::SetShown(buttonPlus, false);
    engine::Ref<EditHeroMenu> self(this);
    KFramework::UIAction back = [self] {
        if (!self) return;
        GameHelper::SetShown(self->buttonPlus, true);
        self->ReturnToHub();
    };
    PushFromHub(GlobalInfo::UIShopPopup, KFramework::InitParams{back}, back);
}

void EditHeroMenu::OnLimitedOffer() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    GameTracking::TrackButtonClick("button_icon_pack", Identifier);
    GameData* data = GameData::I();
    const auto& table = ConfigDataManager::configOfferMain;
    if (!data || !data->IsLoaded() || !table) return;
    // This is a reference into the record, so the flag set further down changes the saved data
    // itself.
    OfferMainSave& offer = data->Data().offerMainSave;
    // The saved index is checked against the table because the table may have fewer rows than the
    // saved value expects.
    if (offer.index < 0 || offer.index >= static_cast<int>(table->records.size())) {
        engine::Log::Warning("hub: the limited offer ", offer.index, " is not a row of the main offers");
        return;
    }
    // Opened after its countdown ran out on screen: its end has been seen.
    engine::GameObject* countdown = limitedOffer ? limitedOffer->ImgProgressBigBossBG.Get() : nullptr;
    if (!countdown || !countdown->ActiveInHierarchy()) {
        offer.isLastChangeShowed = true;
        data->SetDataChanged(true);
    }
    // The popup receives a pointer to the table's row, not a copy, so the table has to stay loaded
    // and unchanged while the popup uses it.
    const LevelOfferInfo* row = &table->records[static_cast<size_t>(offer.index)];
    PushFromHub(GlobalInfo::UIOfferPopup,
                KFramework::InitParams{row, KFramework::UIAction([] { GlobalInfo::CheckShowAdsInterGoToMenu(); })}, {});
}

void EditHeroMenu::StopStepShowPopup() {
    if (cR_CheckShowStepPopup) StopCoroutine(cR_CheckShowStepPopup);
    // The handle is emptied so that a second call finds nothing to stop.
    cR_CheckShowStepPopup = {};
}

void EditHeroMenu::OnBattlePass() {
    _goToOtherMenu = true;
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    GameTracking::TrackButtonClick("button_battle_pass", Identifier);
    // The flag and the stop go together, before the hide transition, so that the popup chain does
    // not open something over a hub that is leaving.
    _canStopStepShowPopup = true;
    StopStepShowPopup();
    // The full-set glow is ended in two parts: first the coroutine behind it, then the outline and
    // particles it may have left on.
    if (cR_EnableFullCharHighLight) StopCoroutine(cR_EnableFullCharHighLight);
    GameHelper::SetShown(highlightEffect, false);
    GameHelper::SetShown(particleFullBody, false);
    engine::Ref<EditHeroMenu> self(this);
    // The hub is popped only once the hide transition has ended. If the battle pass then does not
    // open, the hub is pushed again, so the player is not left without a menu.
    eventAnimMenu.PlayAnimHide(
        [self] {
            if (!self) return;
            self->Pop();
            // The battle pass opens the hub again when it closes.
            if (!self->PushFromHub(GlobalInfo::UIBattlePassMenu,
                                   KFramework::InitParams{KFramework::UIAction([] { GlobalInfo::CheckShowAdsInterGoToMenu(); })},
                                   {}))
                KFramework::CanvasManager::Push(Identifier);
        },
        true);
}

void EditHeroMenu::OnNoThanks() {
    _goToOtherMenu = true;
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    // The popup chain and the glow are shut down as in OnBattlePass, but no hide transition is
    // played; LoadingPreBattle takes over directly.
    _canStopStepShowPopup = true;
    StopStepShowPopup();
    // The mode is set before LoadingPreBattle, so a mode left from another kind of fight is
    // already replaced when loading starts.
    if (GameData* data = GameData::I()) data->SetCurrentGameMode(GameMode::STORY);
    if (cR_EnableFullCharHighLight) StopCoroutine(cR_EnableFullCharHighLight);
    GameHelper::SetShown(highlightEffect, false);
    GameHelper::SetShown(particleFullBody, false);
    LoadingPreBattle();
}

void EditHeroMenu::OnDebug() { CheatMenu::Open(); }
