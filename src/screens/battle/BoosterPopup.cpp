/*
 * Runs the popup that offers boosters before a fight and closes itself once the offered ones are
 * taken. Awake wires the cards a single time; Init then resets the state for each opening, draws
 * the strengths and deals the cards. A click goes through OnCardClick to the free offer, the stock
 * or an ad, and all three end in OnRewardBooster. Continue, the back key and the timer all close
 * through OnNoThanks, where mClosing lets the first one through.
 */
#include "screens/battle/BoosterPopup.h"

#include <algorithm>
#include <utility>

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/helpers/GameHelper.h"
#include "framework/ui/StartupScreen.h"
#include "services/GameAds.h"

KF_REGISTER_COMPONENT(BoosterPopup)

using KFramework::MenuSoundIndex;

namespace {


float DrawStrength(const ConfigBoosterRecord* record) {
    if (record == nullptr) return 0.0f;
    const auto& list = record->arrayAmountPercent;
    // An empty list still goes through the draw, so that its warning is logged; a null record
    // gives 0 silently.
    const int index = BoosterPopup::DrawStrengthIndex(static_cast<int>(list.size()), engine::Random::Global());
    return list.empty() ? 0.0f : list[static_cast<size_t>(index)];
}

} // namespace

int BoosterPopup::DrawStrengthIndex(int length, engine::Random& random) {
    if (length <= 0) {
        engine::Log::Warning("booster popup: a booster has no strengths; it gives 0");
        return 0;
    }
    // For length 4 the draw is one of -1, 0, 1, 2, 3, and -1 is clamped to 0. Index 0 thus comes
    // up 2 times in 5, the others 1 in 5 each.
    return std::clamp(random.Range(-1, length), 0, length - 1);
}

void BoosterPopup::Awake() {
    const auto& table = ConfigDataManager::configBooster;
    if (DailyRewardManager* daily = DailyRewardManager::I())
        daily->AddStatusBooster(table ? static_cast<int>(table->records.size()) : 0);
    engine::Ref<BoosterPopup> self(this);
    for (size_t i = 0; i < arrayBoosters.size(); ++i) {
        BoosterItem* item = arrayBoosters[i].Get();
        if (item == nullptr) continue;
        engine::Ref<BoosterItem> card(item);
        if (item->buttonBooster) item->buttonBooster->onClick.AddListener([self, card] {
            if (self && card) self->OnCardClick(card.Get());
        });
        // Cards and records are paired by position. The card keeps a pointer into the table, so
        // the records must not move while cards use them. A card without a record gets null, and
        // its UpdateUI then does nothing.
        item->config = table && i < table->records.size() ? &table->records[i] : nullptr;
        item->GetGameObject()->SetActive(false);
        mListBooster.push_back(card);
    }
    if (buttonContinue) buttonContinue->onClick.AddListener([self] { if (self) self->OnNoThanks(); });
}

void BoosterPopup::Init(const KFramework::OptionalInitParams& initParams) {
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    mClosing = false;
    // A timer left from an earlier opening would otherwise close this one.
    if (mAutoClose) StopCoroutine(mAutoClose);
    mAutoClose = {};
    const auto& table = ConfigDataManager::configBooster;
    auto record = [&](BoosterType type) -> const ConfigBoosterRecord* {
        if (!table) return nullptr;
        for (const auto& r : table->records)
            if (r.boosterType == type) return &r;
        return nullptr;
    };
    // Both strengths must be drawn before UpdateUI below, because the cards print them in their
    // descriptions.
    GlobalInfo::percentBoosterHp = DrawStrength(record(BoosterType::HP));
    GlobalInfo::percentBoosterDmg = DrawStrength(record(BoosterType::DMG));
    mAction = initParams && !initParams->empty() ? KFramework::InitParam::Action(*initParams, 0) : KFramework::UIAction{};
    // The previous opening may have hidden the button when it started its auto-close.
    if (buttonContinue) buttonContinue->GetGameObject()->SetActive(true);
    eventAnimMenu.PlayAnimShow(nullptr, true);
    UpdateUI();
}

void BoosterPopup::UpdateUI() {
    GameHelper::Shuffle(mListBooster);
    const size_t count = mListBooster.size();
    for (size_t i = 0; i < count; ++i) {
        BoosterItem* item = mListBooster[i].Get();
        if (item == nullptr) continue;
        engine::GameObject* card = item->GetGameObject();
        card->SetSiblingIndex(static_cast<int>(i));
        // The last card of the shuffled list is left out: with four cards, positions 0 to 2 are
        // shown and 3 is hidden. OnRewardBooster uses the same test, so the list must keep its
        // order until the next opening.
        if (i + 1 < count) {
            card->SetActive(true);
            if (i < arrayParentBooster.size() && arrayParentBooster[i]) {
                card->SetParent(arrayParentBooster[i]->GetGameObject(), false);
                if (item->rectTransform) item->rectTransform->SetAnchoredPosition({0.0f, 0.0f});
            }
            item->UpdateUI();
        } else {
            card->SetActive(false);
        }
    }
}

void BoosterPopup::OnCardClick(BoosterItem* item) {
    if (mClosing || item == nullptr) return;
    KFramework::AudioManager::Play(MenuSoundIndex::CLICK);
    DailyRewardManager* daily = DailyRewardManager::I();
    const int index = static_cast<int>(item->Type());
    // The free offer goes first, so a card that also has owned boosters does not spend one.
    if (daily && index >= 0 && index < DailyRewardManager::BoosterKinds && daily->GetFreeBooster(index)) OnRewardBooster(item);
    else OnBooster(item);
}

void BoosterPopup::OnBooster(BoosterItem* item) {
    DailyRewardManager* daily = DailyRewardManager::I();
    const int index = static_cast<int>(item->Type());
    if (daily == nullptr || index < 0 || index >= DailyRewardManager::BoosterKinds) return;
    if (daily->GetBoosterCount(index) > 0) {
        // One is taken from the stock before the reward, so the card refresh in OnRewardBooster
        // already shows the lower count.
        daily->UseBooster(index, 1);
        OnRewardBooster(item);
        return;
    }
    engine::Ref<BoosterPopup> self(this);
    engine::Ref<BoosterItem> card(item);
    GameAds::ShowRewardAds(GlobalInfo::UIBoosterPopup, "", [self, card] {
        // The ad ends later, when the popup or card may be gone or the popup closing; nothing is
        // switched on then.
        if (self && card && !self->mClosing) self->OnRewardBooster(card.Get());
    }, nullptr);
}

void BoosterPopup::OnRewardBooster(BoosterItem* item) {
    DailyRewardManager* daily = DailyRewardManager::I();
    const int index = static_cast<int>(item->Type());
    if (daily == nullptr || index < 0 || index >= DailyRewardManager::BoosterKinds) return;
    // The manager is updated before the loop, since each card reads its state back from there. The
    // item must not be null here; the click handler has checked it.
    daily->SetStatusBooster(index);
    daily->ChangeFreeAds(false);
    bool allTaken = true;
    for (size_t i = 0; i < mListBooster.size(); ++i) {
        BoosterItem* card = mListBooster[i].Get();
        if (card == nullptr) continue;
        card->UpdateUI();
        card->SetHightLightAnim();
        // The hidden last card can never be taken here, so it is not counted; otherwise the popup
        // would not close by itself.
        if (i + 1 < mListBooster.size() && !card->canUseBooster) allTaken = false;
    }
    // Continue is hidden while the timer runs, but the back key can still close the popup sooner.
    if (allTaken && !mAutoClose) {
        if (buttonContinue) buttonContinue->GetGameObject()->SetActive(false);
        mAutoClose = StartCoroutine(CR_AutoClose());
    }
}

engine::Routine BoosterPopup::CR_AutoClose() {
    co_await engine::WaitSeconds(AutoCloseSeconds);
    // Cleared first so that OnNoThanks does not stop the coroutine it is being called from.
    mAutoClose = {};
    OnNoThanks();
}

void BoosterPopup::OnNoThanks() {
    // Once per opening; any close cancels the auto-close.
    if (mClosing) return;
    // Set before the hide starts, so card clicks and late ad rewards are ignored while the popup
    // goes away.
    mClosing = true;
    if (mAutoClose) StopCoroutine(mAutoClose);
    mAutoClose = {};
    KFramework::AudioManager::Play(MenuSoundIndex::BACK);
    HideThenPop(eventAnimMenu, mAction);
}

void BoosterPopup::HandleSafeChoice() {
    BaseUIMenu::HandleSafeChoice();
    OnNoThanks();
}
