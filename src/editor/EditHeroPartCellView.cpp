/*
 * Draws one part of the strip and lets the player wear, buy or earn it. SetData binds the cell and
 * RefreshCellView redraws it, comparing the part with the build the hub shows to choose the worn,
 * owned or locked look. The buttons work the other way: they unlock the part through GameData,
 * then ChangePart hands it to the hub. Cells share state through GlobalInfo, which holds the trial
 * build, the new-part ids and the cell whose hint is open, and they follow the hub's merge event
 * while enabled.
 */
#include "editor/EditHeroPartCellView.h"

#include <algorithm>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/record/ShopPackCatalogue.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameAds.h"

KF_REGISTER_COMPONENT(EditHeroPartCellView)

namespace {

// Passed along with the rewarded ad and with both kinds of unlock, so all of them report the same
// place.
const std::string UnlockLocation = "Menu/EditHeroMenu";


// Accepts a game object or a component; the compile-time branch is needed because a component has
// to go through its owner. An unset reference is ignored, so a template may leave optional pieces
// out.
template <class R> void Show(const R& ref, bool shown) {
    if (!ref) return;
    if constexpr (std::is_same_v<R, engine::Ref<engine::GameObject>>) ref->SetActive(shown);
    else ref->GetGameObject()->SetActive(shown);
}

// Reads the object's own active flag, not that of its parents. RefreshCellView and OnUpdatePart
// rely on it to learn from imgEquipped whether the cell is drawn as worn.
template <class R> bool Shown(const R& ref) {
    if (!ref) return false;
    if constexpr (std::is_same_v<R, engine::Ref<engine::GameObject>>) return ref->ActiveSelf();
    else return ref->GetGameObject()->ActiveSelf();
}

engine::ui::RectTransform* RectOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// The part's own holder: a raised, larger part marks the worn one.
engine::GameObject* PartView(const engine::Ref<ShowPartItem>& item) { return item ? item->holderPart.Get() : nullptr; }

} // namespace

// ---- rules ---------------------------------------------------------------------------------------------------

bool EditHeroPartCellView::IsSpecialPart(const ConfigPart& part) {
    // Rarity decides for all types but Body. A body is special by its price in ads: 3 ads qualify,
    // 2 do not.
    if (part.partType != ePartType::Body) return part.rarity == eRarity::Legendary || part.rarity == eRarity::Mythical;
    return part.unlockType == eUnlockType::Ads && part.unlockPrice > 2;
}

// Health comes first: with 0.25 health and 0.1 damage the text is made from 25 percent and the
// damage is not mentioned. An empty result tells RefreshCellView to hide the bonus badge.
std::string EditHeroPartCellView::BonusText(const ConfigPart& part) {
    const float bonus = part.bonusPercentHp > 0.0f ? part.bonusPercentHp : part.bonusPercentDmg;
    if (bonus <= 0.0f) return "";
    const float percent = 100.0f * bonus;
    return "+" + engine::FormatFloat(percent) + "%";
}

// One watched ad of three gives (1/3). A price of a single ad needs no counter, so the text is
// empty.
std::string EditHeroPartCellView::AdsText(int watched, int price) {
    if (price == 1) return "";
    return "(" + std::to_string(watched) + "/" + std::to_string(price) + ")";
}

// Covers the same four types for which CaseHaveNotUnlockPart shows the gift button. A new type of
// that kind has to be added in both places, or its hint would be empty.
std::string EditHeroPartCellView::GiftTerm(eUnlockType type) {
    switch (type) {
    case eUnlockType::BattlePass: return "Get this in Battle Pass";
    case eUnlockType::DailyMisson: return "Get this in Mission";
    case eUnlockType::DailyReward: return "Get this in Daily Reward";
    case eUnlockType::Story: return "Complete levels to get it";
    default: return "";
    }
}

// ---- life ----------------------------------------------------------------------------------------------------

void EditHeroPartCellView::Awake() {
    engine::Ref<EditHeroPartCellView> self(this);
    // Skips buttons the template lacks, and routes each click through a reference that is tested
    // first, so a click that comes after the cell is destroyed does nothing.
    auto wire = [&](const engine::Ref<engine::ui::Button>& button, void (EditHeroPartCellView::*handler)()) {
        if (!button) return;
        button->onClick.AddListener([self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    wire(buttonAds, &EditHeroPartCellView::OnWatchAds);
    wire(buttonGold, &EditHeroPartCellView::OnGold);
    wire(buttonGift, &EditHeroPartCellView::OnGift);
    wire(areaTouchPart, &EditHeroPartCellView::OnUpdatePart);
    // Remembers the resting position before anything has moved the holder; OnUpdatePart returns it
    // there.
    if (engine::ui::RectTransform* rect = RectOf(partHolder)) mPartHolderDefault = rect->anchoredPosition;
    HideTooltip();
}

void EditHeroPartCellView::OnEnable() {
    // Paired with the removal in OnDisable. A cell may be enabled many times, and without that
    // pairing each round would add another listener.
    engine::Ref<EditHeroPartCellView> self(this);
    mListenMerge = EditHeroMenu::eventFadeObjWhenMergePart.Add([self](bool status) {
        if (self) self->EventFadeObjWhenMergePart(status);
    });
}

void EditHeroPartCellView::OnDisable() {
    EditHeroMenu::eventFadeObjWhenMergePart.Remove(mListenMerge);
    mListenMerge = 0;
    HideTooltip();
    // Clears the shared entry only if it is this cell's own; otherwise another cell's open hint
    // would be forgotten and could not be closed.
    if (GlobalInfo::currentPartShowContent.Get() == this) GlobalInfo::currentPartShowContent.Reset();
}

// False blocks buying and wearing, true allows them again. The gift button is left out, as it
// shows a hint and changes no part.
void EditHeroPartCellView::EventFadeObjWhenMergePart(bool status) {
    if (buttonAds) buttonAds->interactable = status;
    if (buttonGold) buttonGold->interactable = status;
    if (areaTouchPart) areaTouchPart->interactable = status;
}

// ---- drawing -------------------------------------------------------------------------------------------------

void EditHeroPartCellView::SetData(std::shared_ptr<EditHeroCellData> data) {
    currentData = std::move(data);
    EditHeroMenu* hub = EditHeroMenu::I();
    // Taken anew at each binding, so a cell reused for another part does not carry over the state
    // of a tutorial pick already made.
    _isLiveTutorial = hub && hub->isTutorialPart;
    RefreshCellView();
}

// True if the body of the shown build and this part belong to the same character, which marks the
// part as one that completes the worn set. A missing build or an unknown body gives false.
bool EditHeroPartCellView::GetPartFullChar() const {
    if (!currentData || !currentData->configPart) return false;
    std::shared_ptr<CharacterPartsSave> build = GlobalInfo::GetCharacterPartsSaveInPartEditHero();
    if (!build) return false;
    const ConfigPart* body = EditHeroMenu::FindPart(build->PartId(ePartType::Body));
    return body && body->characterId == currentData->configPart->characterId;
}

void EditHeroPartCellView::HideUnlockButtons() {
    Show(buttonAds, false);
    Show(buttonGold, false);
    Show(buttonGift, false);
}

void EditHeroPartCellView::ShowWorn() {
    Show(imgEquipped, true);
    if (engine::GameObject* view = PartView(rewardPart)) {
        // The old tween is stopped and the scale set back to 1, so repeated refreshes grow from 1
        // to 1.15 each time and do not build on a half-finished size.
        engine::Tweens::Kill(view, false);
        view->GetTransform().SetLocalScale(glm::vec3(1.0f));
        engine::Tweens::Scale(view->GetTransform(), 1.15f, 0.2f)->SetEase(engine::Ease::OutBack);
        if (auto* rect = view->GetComponent<engine::ui::RectTransform>())
            engine::UiTweens::AnchorPosY(*rect, WornRaise, 0.2f)->SetEase(engine::Ease::InOutBack);
    }
}

void EditHeroPartCellView::ShowNotWorn() {
    Show(imgEquipped, false);
    if (engine::GameObject* view = PartView(rewardPart)) {
        engine::Tweens::Kill(view, false);
        // The size snaps back at once, while the height slides down to 0 in a tenth of a second.
        view->GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (auto* rect = view->GetComponent<engine::ui::RectTransform>())
            engine::UiTweens::AnchorPosY(*rect, 0.0f, 0.1f)->SetEase(engine::Ease::Linear);
    }
}

// Chooses between three looks: worn, locked and owned but not worn. The steps after that depend on
// the result, so their order matters. A cell without data keeps whatever it showed before.
void EditHeroPartCellView::RefreshCellView() {
    if (!currentData || !currentData->configPart) return;
    const ConfigPart& part = *currentData->configPart;
    // The shrink of a tutorial pick may still be running on this cell when it is drawn again.
    if (rectTransform) engine::Tweens::Kill(rectTransform->GetGameObject(), false);
    // 2.-3.
    if (platform) platform->SetSprite(IsSpecialPart(part) ? PlatformYellow : PlatformWhite);
    if (rewardPart) rewardPart->SetData(part.partId, false);
    // 4.
    const bool unlocked = currentData->Unlocked();
    const auto& fresh = GlobalInfo::newPartId;
    // The mark needs both ownership and an entry in the new-part list. The worn branch below hides
    // it again.
    Show(objTextNewPart, unlocked && std::find(fresh.begin(), fresh.end(), part.partId) != fresh.end());
    // 5. Worn, by the build the hub shows.
    std::shared_ptr<CharacterPartsSave> build = GlobalInfo::GetCharacterPartsSaveInPartEditHero();
    const bool worn = build && build->IsContainPartId(part.partId);
    // A trial build may hold parts the player does not own, so a locked part counts as worn while
    // a trial is on.
    const bool tryingOn = GlobalInfo::characterPartsSaveTrial != nullptr;
    EditHeroMenu* hub = EditHeroMenu::I();
    const bool liveTutorial = hub && hub->isTutorialPart && _isLiveTutorial;
    if (worn && (unlocked || tryingOn)) {
        HideUnlockButtons();
        Show(objTextNewPart, false);
        if (liveTutorial) {
            // A first-run pick leaves the strip.
            _isLiveTutorial = false;
            if (rectTransform) {
                engine::Ref<EditHeroPartCellView> self(this);
                // The cell shrinks to nothing before it is switched off. The hub redraws the strip
                // at the end of that frame, and CheckScrollScalePart leaves inactive cells out.
                engine::Tweens::Scale(rectTransform->GetTransform(), 0.0f, 0.2f)
                    ->SetEase(engine::Ease::Linear)
                    .OnComplete([self] {
                        if (!self) return;
                        self->GetGameObject()->SetActive(false);
                        if (EditHeroMenu* h = EditHeroMenu::I()) h->RefreshVisibleCellsAtEndOfFrame();
                    });
            }
        } else {
            ShowWorn();
        }
    } else if (!unlocked) {
        // A locked part also lands here if the build contains it but no trial is on, and then
        // shows its way to be unlocked.
        CaseHaveNotUnlockPart();
    } else {
        HideUnlockButtons();
        ShowNotWorn();
    }
    // 6.
    if (hub && hub->isTutorialPart) {
        Show(imgFullChar, false);
        Show(imgBgBonus, false);
        HideUnlockButtons();
        Show(imgEquipped, false);
        Show(objTextNewPart, false);
        return;
    }
    // 7.
    Show(imgFullChar, !Shown(imgEquipped) && GetPartFullChar());
    // 8.
    const std::string bonus = BonusText(part);
    Show(imgBgBonus, !bonus.empty());
    if (!bonus.empty()) {
        if (textBonus) textBonus->SetText(bonus);
        // Uses the same health-first test as BonusText, so icon and number speak of the same
        // bonus.
        if (imgBonusType) imgBonusType->SetSprite(part.bonusPercentHp > 0.0f ? "icon_hp" : "icon_damage");
    }
}

// Expects bound data, which RefreshCellView has checked before calling.
void EditHeroPartCellView::CaseHaveNotUnlockPart() {
    const ConfigPart& part = *currentData->configPart;
    // The cell may have shown another part before, so the old button has to go before the fitting
    // one is switched on.
    HideUnlockButtons();
    switch (part.unlockType) {
    case eUnlockType::Ads: {
        Show(buttonAds, true);
        GameData* data = GameData::I();
        // The ad counter is read only if the part has an unlock entry; without one the count shown
        // is 0.
        const int watched = data && data->FindPartUnlockSave(part.partId) ? data->GetPartCounterAds(part.partId) : 0;
        if (textPriceAds) textPriceAds->SetText(AdsText(watched, part.unlockPrice));
        break;
    }
    case eUnlockType::Coin:
        Show(buttonGold, true);
        if (textPriceGold) textPriceGold->SetText(std::to_string(part.unlockPrice));
        break;
    case eUnlockType::BattlePass:
    case eUnlockType::DailyReward:
    case eUnlockType::DailyMisson:
    case eUnlockType::Story: Show(buttonGift, true); break;
    default: break;
    }
    ShowNotWorn();
}

void EditHeroPartCellView::PlayAnimPart(bool isPlay) {
    engine::GameObject* rotate = rewardPart ? rewardPart->holderRotate.Get() : nullptr;
    if (!rotate) return;
    engine::Tweens::Kill(rotate, false);
    // The angle is reset on stopping as well as starting, so a part halted in mid-sway stands
    // straight.
    rotate->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    if (!isPlay) return;
    if (engine::GameObject* view = PartView(rewardPart)) view->GetTransform().SetLocalScale(glm::vec3(1.0f));
    const GlobalInfo* info = GlobalInfo::I();
    if (!info) return;
    // Swings from 0 to the set angle and back without end. It is the kill at the top, on the next
    // call, that stops it.
    engine::Tweens::LocalRotate(rotate->GetTransform(), info->rotateAnglePartMain, info->durationRotateAnglePartMain)
        ->SetEase(info->easeTypeRotateAnglePartMain)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// ---- the buttons ---------------------------------------------------------------------------------------------

void EditHeroPartCellView::OnWatchAds() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    if (!currentData || !currentData->configPart) return;
    // The ad finishes much later, when this cell may be gone or hold another part. Counting and
    // unlocking therefore work from the copied id and not from the cell's data.
    const int partId = currentData->id;
    engine::Ref<EditHeroPartCellView> self(this);
    GameAds::ShowRewardAds(UnlockLocation, "PART", [self, partId] {
        GameData* data = GameData::I();
        if (!data) return;
        data->PlusPartCounterAds(partId);
        const ConfigPart* part = EditHeroMenu::FindPart(partId);
        if (!part) return;
        // With a price of 3 the first and second ad just redraw the counter, and the third goes on
        // to unlock the part.
        if (data->GetPartCounterAds(partId) < part->unlockPrice) {
            if (self) self->RefreshCellView();
            return;
        }
        // The unlock comes before ChangePart and before the two events, so the hub and the
        // listeners find the part already owned.
        data->UnlockPart(partId, eUnlockType::Ads, UnlockLocation);
        if (self) self->ChangePart();
        ShopPackCatalogue::EventOnPackRefreshed.Invoke();
        GameData::EventUpdateUIFightGift.Invoke();
    });
}

void EditHeroPartCellView::OnGold() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    if (!currentData || !currentData->configPart) return;
    GameData* data = GameData::I();
    if (!data) return;
    const ConfigPart& part = *currentData->configPart;
    // Payment comes first, and a refused one leaves the part locked. The callback passed in opens
    // the popup about missing coins.
    const bool paid = data->UseSoftCurrency(part.unlockPrice, "Unlock Part by Gold", [] {
        KFramework::CanvasManager::Push(GlobalInfo::UINotCoinPopup, std::nullopt);
    });
    if (!paid) return;
    data->UnlockPart(part.partId, eUnlockType::Coin, UnlockLocation);
    ChangePart();
    ShopPackCatalogue::EventOnPackRefreshed.Invoke();
    GameData::EventUpdateUIFightGift.Invoke();
}

void EditHeroPartCellView::HideTooltip() {
    engine::GameObject* bubble = imgContentGiftBg.Get();
    if (!bubble) return;
    // The bubble and its canvas group carry separate tweens, one for size and one for alpha, so
    // both have to be stopped. A delayed fade left running would act on the hint when it is next
    // opened.
    engine::Tweens::Kill(bubble, false);
    if (auto* group = bubble->GetComponent<engine::ui::CanvasGroup>()) {
        engine::Tweens::Kill(group, false);
        group->SetAlpha(0.0f);
    }
    bubble->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void EditHeroPartCellView::OnGift() {
    // Keeps one hint open at a time by closing that of another cell first.
    if (EditHeroPartCellView* other = GlobalInfo::currentPartShowContent.Get(); other && other != this) other->HideTooltip();
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    if (!currentData || !currentData->configPart) return;
    if (textContentGift) textContentGift->SetTerm(GiftTerm(currentData->configPart->unlockType));
    engine::GameObject* bubble = imgContentGiftBg.Get();
    if (bubble) {
        // Starts from scale and alpha 0 even if the hint is already open, so a repeated press
        // plays it anew.
        HideTooltip();
        engine::Transform& t = bubble->GetTransform();
        auto up = engine::Tweens::Scale(t, 1.1f, 0.2f);
        up->SetEase(engine::Ease::OutBack);
        auto settle = engine::Tweens::Scale(t, 1.0f, 0.2f);
        settle->SetEase(engine::Ease::OutBack);
        // The two halves run one after the other: 0 to 1.1 in 0.2 seconds, then back to 1 in
        // another 0.2.
        engine::Tweens::NewSequence(bubble)->Append(up).Append(settle);
        if (auto* group = bubble->GetComponent<engine::ui::CanvasGroup>()) {
            engine::Ref<engine::ui::CanvasGroup> fade(group);
            // The fade out is created when the fade in is complete and waits TooltipShowSeconds
            // before it begins. The group may be gone by then, so it is held by a tested
            // reference.
            engine::UiTweens::Fade(*group, 1.0f, TooltipFadeSeconds)->SetEase(engine::Ease::Linear).OnComplete([fade] {
                if (!fade) return;
                engine::UiTweens::Fade(*fade, 0.0f, TooltipFadeSeconds)->SetDelay(TooltipShowSeconds).SetEase(engine::Ease::Linear);
            });
        }
    }
    // Recorded last, so that the next cell pressed, or this one's OnDisable, knows which hint is
    // open.
    GlobalInfo::currentPartShowContent.Reset(this);
}

// Wears an owned part that is not worn yet. Locked parts are left to their buttons, and a second
// touch on the worn one does nothing.
void EditHeroPartCellView::OnUpdatePart() {
    if (!currentData || Shown(imgEquipped) || !currentData->Unlocked()) return;
    ChangePart();
    // Brings the drag area back under the holder as its first child. Together with the resets
    // below, this undoes whatever a drag has moved or scaled.
    if (areaDrag && holder) {
        areaDrag->SetParent(holder.Get(), false);
        areaDrag->SetSiblingIndex(0);
        if (engine::ui::RectTransform* rect = RectOf(areaDrag)) rect->anchoredPosition = {0.0f, 0.0f};
    }
    if (engine::ui::RectTransform* rect = RectOf(partHolder)) rect->anchoredPosition = mPartHolderDefault;
    if (partHolder) partHolder->GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (objHolderButton) objHolderButton->SetAsLastSibling();
}

// The trial build is dropped before the part is handed over, so the change applies to the player's
// own build. That happens even for a cell without data. With no hub there is nothing to change,
// and the trial is simply cleared.
void EditHeroPartCellView::ChangePart() {
    EditHeroMenu* hub = EditHeroMenu::I();
    if (!hub) {
        GlobalInfo::characterPartsSaveTrial = nullptr;
        return;
    }
    hub->DropTrialBuild();
    if (!currentData || !currentData->configPart) return;
    hub->StartChangePart(currentData->configPart, nullptr);
}
