/*
 * Runs a coin flight over a pool of reusable coins. Init reads the parameters, sets the bar to the
 * balance before the reward and starts one PlayAnim routine per coin; each routine springs its
 * coin up, waits, then hands it a path. The coins report back through OnArrive, which sets the
 * counters going, and OnLanded, which closes the popup after the last one. Both compare flight
 * numbers, so a report from an earlier flight has no effect.
 */
#include "economy/coins/MoveCoinPopup.h"

#include <utility>

#include "framework/ui/StartupScreen.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/helpers/GameHelper.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ProcessState.h"

KF_REGISTER_COMPONENT(MoveCoinPopup)
KF_REGISTER_RESET(MoveCoinPopup::ResetForTests)

using namespace KFramework;

float MoveCoinPopup::GetValueRandom(glm::vec2 range) { return engine::Random::Global().Range(range.x, range.y); }

void MoveCoinPopup::Awake() {
    const int prepared = ConfigDataManager::configMoveCoin ? ConfigDataManager::configMoveCoin->lengthSpawnAwake : 0;
    // A negative count cast to size_t would become a huge number and EnsureCoins would go on
    // making coins, so it is raised to 0 first.
    EnsureCoins(static_cast<size_t>(std::max(prepared, 0)));
    if (topBar) {
        // With canUpdateUI on, enabling the bar would write the full balance over the lower start
        // value that Init gives it.
        topBar->canUpdateUI = false;
        topBar->GetGameObject()->SetActive(false);
    }
}

void MoveCoinPopup::EnsureCoins(size_t count) {
    engine::GameObject* parent = coinParent ? coinParent->GetGameObject() : GetGameObject();
    while (mListItemGold.size() < count) {
        engine::GameObject* copy = engine::Template::InstantiateResource(itemGoldPrefabe, parent);
        ItemGold* coin = copy ? copy->GetComponent<ItemGold>() : nullptr;
        if (!coin) {
            engine::Log::Error("MoveCoinPopup: the coin template '", itemGoldPrefabe, "' gives no coin");
            // A failed copy leaves the list no longer than before, so going on would repeat the
            // loop without end.
            return;
        }
        copy->SetName("Coin" + std::to_string(mListItemGold.size()));
        copy->SetActive(false);
        mListItemGold.emplace_back(coin);
    }
}

void MoveCoinPopup::Init(const OptionalInitParams& initParams) {
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    if (MoveCoinPopup* running = sRunningFlight.Get(); running && running->Flying()) {
        running->EndFlightEarly();
        if (running != this) CanvasManager::PopSelf(running, false);
    }
    sRunningFlight = this;
    mFlight = Flight{};
    // The counter is shared by all copies of the popup, so two flights do not get the same number,
    // even in different copies.
    mFlight.id = mNextFlight++;
    mAmount = 0;
    glm::vec3 start{0.0f};
    if (initParams) {
        mFlight.action = InitParam::Action(*initParams, 0);
        if (const int* amount = InitParam::Get<int>(*initParams, 1)) mAmount = *amount;
        if (initParams->size() > 2)
            if (const auto* at = InitParam::Get<glm::vec3>(*initParams, 2)) start = *at;
    }
    const GameData* data = GameData::I();
    const int balance = data && data->IsLoaded() ? data->GetSoftCurrency() : 0;
    if (topBar) {
        // The reward is already in the balance, so it is taken off for the start: with 500 owned
        // and 100 just won, the bar shows 400 and later counts to 500.
        topBar->SetAmountCurrency(balance - mAmount);
        if (topBar->buttonPlus)
            topBar->buttonPlus->GetGameObject()->SetActive(!CanvasManager::IsSpecificUIShown(GlobalInfo::UIWinPopup));
        topBar->GetGameObject()->SetActive(true);
    }
    configData = ConfigDataManager::configMoveCoin ? ConfigDataManager::configMoveCoin->GetForAmount(mAmount) : nullptr;
    if (mAmount <= 0 || !configData || configData->listMoveCoinInfo.empty()) {
        Pop();
        return;
    }
    mAreaSpawnInitX = configData->areaRandomSpawnInitX;
    mAreaSpawnInitY = configData->areaRandomSpawnInitY;
    mAreaSpawnX = configData->areaRandomPosMiddleMoveX;
    mAreaSpawnY = configData->areaRandomPosMiddleMoveY;
    mValueScale = GetValueRandom(configData->randomPlusScale);
    // The list is copied before shuffling so the record in the table keeps its order.
    std::vector<MoveCoinInfo> coins = configData->listMoveCoinInfo;
    GameHelper::Shuffle(coins);
    EnsureCoins(coins.size());
    // EnsureCoins can stop short, and waiting for coins that were not made would keep the popup
    // open: 10 entries with 8 coins give a flight of 8.
    mFlight.coins = static_cast<int>(std::min(coins.size(), mListItemGold.size()));
    for (int i = 0; i < mFlight.coins; ++i)
        StartCoroutine(PlayAnim(coins[static_cast<size_t>(i)], mListItemGold[static_cast<size_t>(i)], start, mFlight.id));
}

void MoveCoinPopup::Pop() {
    // The action is taken out first and run last, so it runs once and finds the popup already told
    // to close.
    UIAction action = std::exchange(mFlight.action, UIAction{});
    mFlight.coins = 0;
    CanvasManager::PopSelf(this, false);
    if (action) action();
}

void MoveCoinPopup::TellCounters() {
    // Each arriving coin comes through here, but only the first in a flight raises the event;
    // EndFlightEarly raises it if none has arrived yet.
    if (mFlight.counterTold) return;
    mFlight.counterTold = true;
    GameData::EventOnSoftCurrencyChanged.Invoke();
}

// Leaves the popup itself open, so that Init can reuse it for the next flight or close it when it
// is another copy.
void MoveCoinPopup::EndFlightEarly() {
    for (const auto& coin : mListItemGold)
        if (coin) coin->StopAndHide();
    TellCounters();
    UIAction action = std::exchange(mFlight.action, UIAction{});
    mFlight.coins = 0;
    if (action) action();
}

void MoveCoinPopup::OnArrive(int flight) {
    if (flight == mFlight.id) TellCounters();
}

void MoveCoinPopup::OnLanded(int flight) {
    if (flight != mFlight.id) return;
    GameData::Vibrate();
    ++mFlight.landed;
    // In a flight of 3 the first two landings return here and the third closes the popup.
    if (mFlight.landed < mFlight.coins) return;
    UIAction action = std::exchange(mFlight.action, UIAction{});
    mFlight.coins = 0;
    CanvasManager::PopSelf(this, false);
    if (action) action();
}

// The parameters are taken by value because the routine outlives the call: Init's shuffled list is
// gone by the time the wait ends.
engine::Routine MoveCoinPopup::PlayAnim(MoveCoinInfo info, engine::Ref<ItemGold> coin, glm::vec3 start, int flight) {
    if (!coin || !coin->rectTransform) co_return;
    engine::ui::RectTransform& rect = *coin->rectTransform;
    engine::GameObject* object = coin->GetGameObject();
    engine::Tweens::Kill(object);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    // Comes after the anchors are set, since the conversion is relative to them.
    if (start != glm::vec3(0.0f)) coin->SetWorldPoint(start);
    const float d = GetValueRandom(info.randomDelaySpawn);
    engine::Transform& t = coin->GetTransform();
    // The rest size must be read before the scale is zeroed. With s = 1, mValueScale = 0.15 and d
    // = 0.3, the coin grows to 1.15 in 0.3 s and is back at 1 after 0.6 s, so the second half
    // plays while it already flies.
    const glm::vec3 s = t.LocalScale();
    t.SetLocalScale(glm::vec3(0.0f));
    object->SetActive(true);
    if (coin->canvasHolder) coin->canvasHolder->SetAlpha(1.0f);
    auto up = engine::Tweens::Scale(t, s + glm::vec3(mValueScale), d);
    up->SetEase(engine::Ease::OutBack);
    auto down = engine::Tweens::Scale(t, s, d);
    down->SetEase(engine::Ease::OutBack);
    auto spring = engine::Tweens::NewSequence(object);
    spring->Append(up).Append(down);
    engine::Ref<MoveCoinPopup> self(this);
    coin->onArrive = [self, flight] { if (self) self->OnArrive(flight); };
    coin->onLanded = [self, flight] { if (self) self->OnLanded(flight); };

    co_await engine::WaitSeconds(d);
    if (flight != mFlight.id || !coin) co_return; // a later push ended this flight
    AudioManager::Play(MenuSoundIndex::COIN_FLY);
    // Must come before p0 is read: the path points and the converted target all have to be
    // relative to the same anchors.
    coin->SetAnchorsKeepingPlace({1.0f, 1.0f});
    const glm::vec2 p0 = rect.anchoredPosition;
    const glm::vec2 p1 = p0 + glm::vec2(GetValueRandom(mAreaSpawnInitX), GetValueRandom(mAreaSpawnInitY));
    // The offsets add up: p0 (0, 0) with offsets (50, 20) and (-30, 100) gives p1 (50, 20) and p2
    // (20, 120).
    const glm::vec2 p2 = p1 + glm::vec2(GetValueRandom(mAreaSpawnX), GetValueRandom(mAreaSpawnY));
    const glm::vec2 p3 = targetCoin ? coin->AnchoredPointOf(glm::vec3(targetCoin->LocalToScreen({0.0f, 0.0f}), 0.0f)) : p2;
    coin->MoveToTargetByBezier({p0, 0.0f}, {p1, 0.0f}, {p2, 0.0f}, {p3, 0.0f}, GetValueRandom(info.randomSpeed));
}
