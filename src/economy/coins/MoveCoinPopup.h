#pragma once
// "Popup/MoveCoinPopup": coins spring up where a reward came from and fly along curved paths to the coin
// counter, which counts up to the balance when the first coin lands. The coins were granted before the push;
// the flight only shows them. Push with [action or none, amount, start (world point, optional; none or zero:
// the middle of the screen)].
//
// Each flight owns its action and its landed count: a push during a flight first ends the running one (its
// coins stop, the counters are told, its action runs once). An amount of 0 or less, or a coin table without
// coins for it, closes at once and runs the action. The prepared coins grow to the longest coin list.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/tables/ConfigMoveCoin.h"
#include "economy/coins/ItemGold.h"
#include "economy/coins/TopBar.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIMenu.h"

class MoveCoinPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/MoveCoinPopup";

    engine::Ref<engine::ui::RectTransform> targetCoin;
    engine::Ref<TopBar> topBar;
    std::string itemGoldPrefabe;                      // the coin's template
    engine::Ref<engine::ui::RectTransform> coinParent; // where the coins are made
    KF_FIELDS_DERIVED(MoveCoinPopup, KFramework::BaseUIMenu, targetCoin, topBar, itemGoldPrefabe, coinParent)

    std::vector<engine::Ref<ItemGold>> mListItemGold;
    float mValueScale = 0.15f;
    glm::vec2 mAreaSpawnInitX{0.0f}, mAreaSpawnInitY{0.0f}, mAreaSpawnX{0.0f}, mAreaSpawnY{0.0f};
    const ConfigMoveCoinRecord* configData = nullptr;

    int targetAmount() const { return mAmount; }
    bool Flying() const { return mFlight.coins > 0; }
    int LandedCoins() const { return mFlight.landed; }
    int FlyingCoins() const { return mFlight.coins; }

    void Init(const KFramework::OptionalInitParams& initParams) override;
    // Closes the popup and runs the action (nothing to fly).
    void Pop() override;
    engine::Routine PlayAnim(MoveCoinInfo info, engine::Ref<ItemGold> coin, glm::vec3 start, int flight);
    static float GetValueRandom(glm::vec2 range);

    static void ResetForTests() {
        sRunningFlight = {};
        mNextFlight = 1;
    }

protected:
    void Awake() override;

private:
    struct Flight {
        int id = 0;
        KFramework::UIAction action;
        int coins = 0;
        int landed = 0;
        bool counterTold = false;
    };
    void EnsureCoins(size_t count);
    void EndFlightEarly();
    void TellCounters();
    void OnArrive(int flight);
    void OnLanded(int flight);

    Flight mFlight;
    // The popup whose flight runs now: a push while another copy flies ends that flight first.
    inline static engine::Ref<MoveCoinPopup> sRunningFlight;
    inline static int mNextFlight = 1;
    int mAmount = 0;
};
