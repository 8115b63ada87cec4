/*
 * Runs a prize strip that slides under an arrow. InitData fills the slots from the offer, turns
 * its percents into running sums and lays the slots out, so it must come before a spin. Both spin
 * buttons lead to CRSpin, which draws a target, tweens content to the left and rewards the slot
 * that rests nearest the arrow. During the slide OnSpinStep wraps slots round and tilts the arrow,
 * while Update eases the arrow back when lookAtTarget is empty. isRunning blocks a second spin,
 * and closing, until the prize is picked.
 */
#include "economy/offers/Offer_Reward1.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/offers/Offer_RewardUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(Offer_Reward1)

using namespace KFramework;

glm::vec2 Offer_Reward1::ScreenPoint(const engine::ui::RectTransform* rect) {
    return rect ? rect->LocalToScreen({0.0f, 0.0f}) : glm::vec2(0.0f);
}

void Offer_Reward1::Awake() {
    BaseOfferUI::Awake();
    engine::Ref<Offer_Reward1> self(this);
    if (buttonSpin) buttonSpin->onClick.AddListener([self] { if (self) self->OnFreeSpin(); });
    if (buttonSpinAds) buttonSpinAds->onClick.AddListener([self] { if (self) self->OnAdsSpin(); });
    if (content) content->SetAnchoredPosition({-50.0f, 0.0f});
}

void Offer_Reward1::ShowAnim() {
    if (animation) animation->Play(animName);
}

// With sums 30, 60, 100 a roll of 59 gives slot 1 and 60 gives slot 2. With sums that stop at 60,
// a roll of 75 finds no slot and the uniform draw decides.
int Offer_Reward1::PickTarget(const std::vector<float>& cumulative, int uniform, int roll) {
    for (size_t i = 0; i < cumulative.size(); ++i)
        if (static_cast<float>(roll) < cumulative[i]) return static_cast<int>(i);
    return uniform;
}

bool Offer_Reward1::AdButtonShown() const { return buttonSpinAds && buttonSpinAds->GetGameObject()->ActiveSelf(); }

void Offer_Reward1::InitData(LevelOfferInfo& offerRecord) {
    BaseOfferUI::InitData(offerRecord);
    offer = &offerRecord;
    if (animation) animation->Play("WinPopup RewardSpinShow");
    // Forgetting the last prize keeps the part swap in CRSpin within one showing.
    last = {};
    mSlots = static_cast<int>(std::min(items.size(), offerRecord.items.size()));
    float sum = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        SpinItem* slot = items[i].Get();
        if (!slot) continue;
        const bool used = static_cast<int>(i) < mSlots;
        slot->GetGameObject()->SetActive(used);
        if (!used) continue;
        // A slot without a reward group gets a null entry: it can still be drawn, but it pays
        // nothing.
        OfferRewardInfoItem* shown = slot->rewardGroup ? slot->rewardGroup->SetData(offerRecord.items[i], true) : nullptr;
        slot->SetData(shown);
        // A missing percent counts 0.
        sum += i < offerRecord.percents.size() ? static_cast<float>(offerRecord.percents[i]) : 0.0f;
        // The slot stores the running sum, not its own share: percents 20, 30, 50 are stored as
        // 20, 50, 100.
        slot->percent = sum;
    }
    if (GameData* data = GameData::I(); data && data->IsLoaded()) {
        // A free spin sets the saved count to 1. The next showing makes it 2 and asks for an ad;
        // the one after makes it 3, wraps to 0 and is free again. An unused free spin leaves 0, so
        // the next showing is free too.
        if (data->CountSpin() >= 1) {
            data->SetCountSpin(data->CountSpin() + 1);
            if (data->CountSpin() >= 3) data->SetCountSpin(0);
        }
        const bool free = data->CountSpin() == 0;
        if (buttonSpin) buttonSpin->GetGameObject()->SetActive(free);
        if (buttonSpinAds) buttonSpinAds->GetGameObject()->SetActive(!free);
    }
    // Spins leave both the strip and its slots displaced, so the two are put back together.
    if (content) content->SetAnchoredPosition({-50.0f, 0.0f});
    PlaceSlots();
    isRunning = false;
    ChooseBest();
    mSpinCounter = 0;
    lookAtTarget = {};
}

// Slots sit one pitch (width plus space) apart, the first half a pitch in: width 201 and space 9
// give x values 105, 315, 525. CRSpin and OnSpinStep rely on this even pitch for the length of a
// turn.
void Offer_Reward1::PlaceSlots() {
    if (items.empty() || !items[0]) return;
    const float w = items[0]->rectTrans() ? items[0]->rectTrans()->Width() : 201.0f;
    for (int k = 0; k < mSlots; ++k)
        if (auto* rect = items[static_cast<size_t>(k)]->rectTrans())
            rect->SetAnchoredPosition({w / 2 + space / 2 + static_cast<float>(k) * (w + space), slotY});
}

// Takes the first part, or without one the smallest coin prize: coins of 100, 50 and 200 give 50.
// mBest keeps a copy of the entry, so this must run again when a slot's entry is rewritten.
void Offer_Reward1::ChooseBest() {
    const OfferRewardInfoItem* pick = nullptr;
    for (int k = 0; k < mSlots && !pick; ++k)
        if (const auto* e = items[static_cast<size_t>(k)]->rewardInfo; e && e->rewardType == OfferRewardType::Part) pick = e;
    if (!pick)
        for (int k = 0; k < mSlots; ++k)
            if (const auto* e = items[static_cast<size_t>(k)]->rewardInfo;
                e && e->rewardType == OfferRewardType::Coin && (!pick || e->intValue() < pick->intValue()))
                pick = e;
    engine::GameObject* holder = best ? best->GetGameObject()->Parent() : nullptr;
    mBest.rewards.clear();
    if (!pick) {
        if (holder) holder->SetActive(false);
        return;
    }
    if (holder) holder->SetActive(true);
    mBest.rewards = {*pick};
    if (best) best->SetData(mBest, true);
}

void Offer_Reward1::OnFreeSpin() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    if (isRunning) return;
    if (GameData* data = GameData::I(); data && data->IsLoaded()) data->SetCountSpin(data->CountSpin() + 1);
    if (buttonSpinAds) {
        if (buttonSpin) buttonSpin->GetGameObject()->SetActive(false);
        buttonSpinAds->GetGameObject()->SetActive(true);
    }
    StartCoroutine(CRSpin());
    ++mSpinCounter;
    GameTracking::TrackButtonClick("button_spin_ads_" + std::to_string(mSpinCounter), GlobalInfo::UIWinPopup);
}

void Offer_Reward1::OnAdsSpin() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    if (isRunning) return;
    engine::Ref<Offer_Reward1> self(this);
    // The ad can end well after the click, so the callback checks again that the panel still
    // exists, is active and is not already spinning.
    GameAds::ShowRewardAds("OfferSpin", "None", [self] {
        if (self && !self->isRunning && self->GetGameObject()->ActiveInHierarchy()) self->StartCoroutine(self->CRSpin());
    });
    ++mSpinCounter;
    GameTracking::TrackButtonClick("button_spin_ads_" + std::to_string(mSpinCounter), GlobalInfo::UIWinPopup);
}

std::vector<int> Offer_Reward1::WheelPartIds() const {
    std::vector<int> ids;
    for (int k = 0; k < mSlots; ++k)
        if (const auto* e = items[static_cast<size_t>(k)]->rewardInfo; e && e->rewardType == OfferRewardType::Part)
            ids.push_back(e->intValue());
    return ids;
}

SpinItem* Offer_Reward1::NearestToArrow() const {
    const glm::vec2 arrow = ScreenPoint(spinArrow.Get());
    SpinItem* nearest = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (int k = 0; k < mSlots; ++k) {
        SpinItem* slot = items[static_cast<size_t>(k)].Get();
        const float d = glm::distance(ScreenPoint(slot->rectTrans()), arrow);
        if (d < bestDistance) {
            bestDistance = d;
            nearest = slot;
        }
    }
    return nearest;
}

void Offer_Reward1::OnSpinStep(float turn) {
    if (!content || !limitLeft) return;
    // A slot that slides past the left edge goes round to the right end.
    const float left = ScreenPoint(limitLeft.Get()).x;
    for (int k = 0; k < mSlots; ++k) {
        SpinItem* slot = items[static_cast<size_t>(k)].Get();
        engine::ui::RectTransform* rect = slot->rectTrans();
        if (!rect || ScreenPoint(rect).x >= left) continue;
        // A whole turn keeps the spacing even: ten slots at a pitch of 210 jump 2100 units, one
        // pitch beyond the slot that was last. Child order is then changed to match.
        rect->SetAnchoredX(rect->anchoredPosition.x + turn);
        slot->GetGameObject()->SetSiblingIndex(static_cast<int>(slot->GetGameObject()->Parent()->Children().size()) - 1);
    }
    if (!spinArrow) return;
    const glm::vec2 arrow = ScreenPoint(spinArrow.Get());
    if (!lookAtTarget)
        if (SpinItem* near = NearestToArrow()) lookAtTarget = near->dot ? near->dot : engine::Ref<engine::ui::RectTransform>(near->rectTrans());
    // A target more than about 0.3 left of the arrow on screen (0.1 plus 0.2) is dropped, even one
    // picked just above. Update then turns the arrow back until another slot becomes the nearest.
    if (lookAtTarget && arrow.x - (ScreenPoint(lookAtTarget.Get()).x + 0.1f) > 0.2f) lookAtTarget = {};
    if (!lookAtTarget) return;
    const glm::vec2 target = ScreenPoint(lookAtTarget.Get()) - glm::vec2(0.1f, 0.0f);
    // The strict test also means the vector below can't be zero, which normalize could not handle.
    if (target.x >= arrow.x) return;
    const glm::vec2 dir = glm::normalize(target - arrow);
    const float degrees = glm::degrees(std::atan2(dir.y, dir.x)) - 90.0f;
    spinArrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    if (AudioManager* audio = AudioManager::I(); audio && !audio->IsSoundPlaying(MenuSoundIndex::SPIN_ARROW))
        audio->PlaySound(MenuSoundIndex::SPIN_ARROW);
}

engine::Routine Offer_Reward1::CRSpin() {
    if (isRunning || mSlots <= 0 || !content) co_return;
    if (SpinItem* won = last.Get(); won && won->rewardInfo && won->rewardInfo->rewardType == OfferRewardType::Part) {
        // The part won by the last spin turns into another part to buy that is not on the wheel, or coins.
        const std::vector<int> onWheel = WheelPartIds();
        // The part just won is still on its slot, so the list of parts on the wheel rules it out
        // too.
        const ConfigPart* other = nullptr;
        if (ConfigDataManager::configCharacters)
            for (const ConfigPart* p : ConfigDataManager::configCharacters->GetListPartsToBuy())
                if (std::find(onWheel.begin(), onWheel.end(), p->partId) == onWheel.end()) {
                    other = p;
                    break;
                }
        // rewardInfo points into the offer's record, so the swap changes the offer itself. The
        // slot's percent, and so its odds, stay as they were.
        if (other) won->rewardInfo->value = std::to_string(other->partId);
        else {
            won->rewardInfo->rewardType = OfferRewardType::Coin;
            won->rewardInfo->value = "100";
        }
        OfferRewardInfo one;
        one.rewards = {*won->rewardInfo};
        if (won->rewardGroup) won->rewardGroup->SetData(one, true);
        won->SetData(won->rewardInfo);
        ChooseBest();
    }
    isRunning = true;
    const float w = items[0]->rectTrans() ? items[0]->rectTrans()->Width() : 201.0f;
    const float turn = (space + w) * static_cast<float>(mSlots);
    for (int k = 0; k < mSlots; ++k) items[static_cast<size_t>(k)]->ResetItem();
    lookAtTarget = {};
    engine::Random& random = engine::Random::Global();
    const int uniform = random.Range(0, mSlots);
    const int roll = random.Range(0, 100);
    std::vector<float> cumulative;
    for (int k = 0; k < mSlots; ++k) cumulative.push_back(items[static_cast<size_t>(k)]->percent);
    const int target = PickTarget(cumulative, uniform, roll);
    mLastTarget = target;
    engine::Log::Info("Index = ", target);
    // Canvas units per screen pixel of the strip's parent.
    const engine::ui::RectTransform* parent = content->ParentRect();
    const float pxPerUnit = parent ? parent->LocalToScreen({1.0f, 0.0f}).x - parent->LocalToScreen({0.0f, 0.0f}).x : 1.0f;
    // Turns the screen gap into canvas units: a slot 400 pixels right of the arrow at 2 pixels per
    // unit is 200 units away.
    const float offset = (ScreenPoint(items[static_cast<size_t>(target)]->rectTrans()).x - ScreenPoint(spinArrow.Get()).x) /
                         (pxPerUnit != 0.0f ? pxPerUnit : 1.0f);
    // Whole turns bring the slots back to the same places through the wraps in OnSpinStep; the
    // offset then puts the target under the arrow. With a turn of 2100 and an offset of 200 the
    // strip moves 5 * 2100 + 200 = 10700 units left from where it stands, so a new spin needs no
    // reset.
    const float endX = content->anchoredPosition.x - static_cast<float>(Turns) * turn - offset;
    engine::Ref<Offer_Reward1> self(this);
    engine::UiTweens::AnchorPosX(*content, endX, SpinSeconds)
        ->SetEase(engine::Ease::InOutSine)
        .OnUpdate([self, turn] { if (self) self->OnSpinStep(turn); });
    // The wait lasts as long as the tween. The prize is then read from where the strip rests, not
    // from target, so the slot seen under the arrow is the one paid.
    co_await engine::WaitSeconds(SpinSeconds);
    engine::Log::Info("DONE");
    SpinItem* prize = NearestToArrow();
    if (!prize) {
        isRunning = false;
        co_return;
    }
    prize->SetToSelected();
    isRunning = false;
    engine::Log::Info("nearestItem ", prize->GetGameObject()->Name());
    if (prize->rewardInfo) {
        const OfferRewardInfoItem entry = *prize->rewardInfo;
        ApplyReward({entry}, AdButtonShown() ? eUnlockType::Ads : eUnlockType::Free);
        if (entry.rewardType == OfferRewardType::Coin) {
            // The bar stays hidden until the coin popup runs its callback, which also counts a
            // claim on the owner's boxes. The callback holds Refs because the panel may be gone by
            // then.
            if (topBar) topBar->GetGameObject()->SetActive(false);
            engine::Ref<Offer_RewardUI> boxes(OwnerBoxes());
            engine::Ref<TopBar> bar = topBar;
            try {
                CanvasManager::Push(GlobalInfo::UIMoveCoinPopup,
                                    InitParams{UIAction([boxes, bar] {
                                                   if (boxes) boxes->OnClaim();
                                                   if (bar) bar->GetGameObject()->SetActive(true);
                                               }),
                                               entry.intValue(), glm::vec3(ScreenPoint(prize->rectTrans()), 0.0f)});
            } catch (const std::exception& e) {
                engine::Log::Warning("spin: no coin flight (", e.what(), ")");
                // When the push fails its callback can't be relied on to bring the bar back.
                if (topBar) topBar->GetGameObject()->SetActive(true);
            }
        }
    }
    last = prize;
}

void Offer_Reward1::Update() {
    if (lookAtTarget || !spinArrow) return;
    engine::Transform& t = spinArrow->GetTransform();
    // Each frame covers a share of the remaining turn: 0.02 s gives a fifth. The cap at 1 stops a
    // frame longer than 0.1 s from overshooting.
    const float k = std::min(1.0f, static_cast<float>(engine::Time::DeltaTime()) * 10.0f);
    t.SetLocalRotation(glm::normalize(glm::mix(t.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), k)));
}

void Offer_Reward1::OnCloseClick() {
    // The prize is granted only after the strip stops, so closing is ignored until then.
    if (isRunning) return;
    if (animation) animation->Play("WinPopup RewardSpinHide");
    BaseOfferUI::OnCloseClick();
}
