#pragma once
// Shared set-up of the economy tests: the menu-stack environment (1920x1080 screen, the shipped assets linked
// into a temporary folder, a loaded player record) plus the game's tables, the run state, the time source,
// the daily block loaded empty, a scripted rewarded-ad outcome and a UTC wall clock the test sets.
#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "data/record/GlobalInfo.h"
#include "data/record/RecordServices.h"
#include "data/record/ShopPackCatalogue.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Button.h"
#include "framework/time/TimeServer.h"
#include "framework/ui/MenuTestEnv.h"
#include "services/GameAds.h"
#include "services/tracking/TrackingManager.h"
#include "support/HeldEvents.h"
#include "support/Ledger.h"

namespace economytest {

// One reward entry, as the tables write it.
inline OfferRewardInfoItem E(OfferRewardType t, std::string v) { return RewardRules::Entry(t, std::move(v)); }

// Microseconds since 1970 of a UTC calendar time.
inline int64_t UtcMicros(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<int64_t>(timegm(&tm)) * 1'000'000;
}

class EconomyTest : public kftest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::Localization::I().SetCurrentLanguage("English");
        SetUtc(2024, 6, 1, 12, 0, 0);
        const ConfigLoadResult tables = ConfigDataManager::LoadAll();
        ASSERT_TRUE(tables.ok) << (tables.errors.empty() ? "" : tables.errors.front());
        managers = engine::GameObject::Create("[Game]");
        managers->AddComponent<GlobalInfo>();
        managers->AddComponent<KFramework::TimeServer>();
        kftest::SilenceCloud(*engine); // every event stays in the held queue, where Tracked reads it
        managers->AddComponent<TrackingManager>();
        daily = managers->AddComponent<DailyRewardManager>();
        daily->SetData("");
        GameAds::SetRewardedScript([this](const std::string& location, const std::string& item) {
            adRequests.push_back(location + "|" + item);
            if (adOutcomes.empty()) return GameAds::RewardedOutcome::Watched;
            const auto next = adOutcomes.front();
            adOutcomes.pop_front();
            return next;
        });
    }
    // The wall clock at a UTC time (the local zone two hours east, so local and UTC never agree).
    void SetUtc(int year, int month, int day, int hour, int minute, int second = 0) {
        engine::Clock::SetFixed(UtcMicros(year, month, day, hour, minute, second), 2 * 3600);
    }
    void AdvanceClockSeconds(int64_t seconds) { engine::Clock::Advance(seconds * 1'000'000); }

    // Game seconds at the fixed frame step.
    void RunGameSeconds(double seconds) { RunSeconds(seconds); }

    // Opens a screen and runs its opening transition.
    template <class T> T* Open(const std::string& identifier, const KFramework::OptionalInitParams& params = std::nullopt) {
        auto* screen = dynamic_cast<T*>(KFramework::CanvasManager::Push(identifier, params));
        RunSeconds(0.3);
        return screen;
    }
    // Taps a button as a click would (nothing when it is hidden or not interactable).
    static void Tap(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button) << "no such button";
        button->Press();
    }
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveInHierarchy(); }
    template <class C> static bool Shown(const engine::Ref<C>& c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
    static bool IsOpen(const std::string& identifier) {
        return KFramework::CanvasManager::IsSpecificUIShown(identifier) != nullptr;
    }
    // Lets an open reward popup continue by itself and close (1.5 s, then its closing transition).
    void LetRewardPopupClose() { RunSeconds(2.0); }
    // Owns a part (its unlock record says unlocked).
    void Own(int partId) { record->GetPartUnlockSave(partId)->unlocked = true; }

    // The events delivered under a name, in order.
    std::vector<engine::Json> Tracked(const std::string& name) const {
        std::vector<engine::Json> out;
        for (const auto& e : kftest::HeldEvents())
            if (e.name == name) out.push_back(kftest::ToJson(e.parameters));
        return out;
    }

    engine::GameObject* managers = nullptr;
    DailyRewardManager* daily = nullptr;
    // The rewarded-ad outcomes to give, in order (watched once the list is empty), and the requests made.
    std::deque<GameAds::RewardedOutcome> adOutcomes;
    std::vector<std::string> adRequests;
};

} // namespace economytest
