/*
 * Gives record tests a GameData whose surroundings are under the test's control. SetUp installs
 * the platform, tables and services before the component is created and loaded, so loading already
 * runs against them. Record code then reaches the double through RecordServices, which logs
 * outgoing calls and answers queries from public fields that a test may change at any time.
 * Callbacks are kept rather than run, leaving the test to decide when an ad or popup finishes.
 */
#pragma once
// Shared set-up of the record tests: the game's test harness (clean process state, a fixed clock, a fresh
// engine, a temporary folder) with a scripted platform over a data folder in it, the small tables of
// RecordTestTables.h, a recording double of the record's services, and a loaded new-player record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordTestTables.h"
#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/record/RecordServices.h"
#include "data/record/ShopPackCatalogue.h"
#include "engine/core/GameObject.h"
#include "framework/ProcessState.h"
#include "framework/util/ScriptedFrameworkPlatform.h"
#include "support/GameTestEnv.h"

namespace recordtest {

// Writes down every call as one line of text and answers from its fields.
class FakeRecordServices : public RecordServices {
public:
    // Lines stay in call order, so comparing the whole vector checks the sequence as well as the
    // contents.
    std::vector<std::string> calls;
    bool adsRemoved = false;
    int playedDay = 0;
    std::vector<bool> dailyTaskClaimed;
    int battlePassColumns = 0;
    AdsPackSettings adsPack;
    OrderedMap<std::string, int> adsPackPrices;
    // When false, each price lookup gives nullopt whatever adsPackPrices holds, which lets a test
    // tell a missing map from a missing pack name.
    bool hasPriceMap = true;
    // Now() returns this field, so advancing engine::Clock does not move the double's time; a test
    // assigns a new value instead.
    DateTime now = DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    std::vector<RewardData> lastPopupRewards;
    std::function<void()> lastPopupAction;
    std::function<void()> lastInterCallback;

    void Log(std::string line) { calls.push_back(std::move(line)); }
    // An absent set gives "-" and an empty one gives an empty string, so the log tells them apart.
    // Pairs are joined without a separator: a=1 and b=2 become "a=1b=2".
    static std::string Params(const std::optional<TrackingParams>& p) {
        if (!p) return "-";
        std::string s;
        for (const auto& [k, v] : *p) s += k + "=" + std::to_string(v);
        return s;
    }

    void CloudEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                  const std::optional<TrackingParams>& p) override {
        // Earning 25 of type X for reason Y without parameters logs "earn X 25 Y -".
        Log("earn " + type + " " + std::to_string(amount) + " " + reason + " " + Params(p));
    }
    void CloudSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                   const std::optional<TrackingParams>& p) override {
        Log("spend " + type + " " + std::to_string(amount) + " " + reason + " " + Params(p));
    }
    void TrackUnlockPart(int partId, eUnlockType reason, const std::string& local) override {
        Log("UNLOCK_PART " + std::to_string(partId) + " " + UnlockTypeName(reason) + " " + local);
    }
    void TrackUnlockCharacter(int id, eUnlockType reason, const std::string& local) override {
        Log("UNLOCK_CHARACTER " + std::to_string(id) + " " + UnlockTypeName(reason) + " " + local);
    }
    void PurchaseRemoveAds() override {
        // The flag makes IsAdsRemoved() answer true from here on, as it would after a real
        // purchase.
        adsRemoved = true;
        Log("removeads");
    }
    bool IsAdsRemoved() const override { return adsRemoved; }
    void ShowInter(std::function<void()> callBack, const std::string& location, bool force) override {
        Log("inter " + location + (force ? " forced" : ""));
        // Kept, not called: whatever the record does after the ad happens when the test invokes
        // lastInterCallback.
        lastInterCallback = std::move(callBack);
    }
    void AddBooster(int index, int amount) override { Log("booster " + std::to_string(index) + " " + std::to_string(amount)); }
    int PlayedDay() const override { return playedDay; }
    void CounterDailyTask(int index) override { Log("task " + std::to_string(index)); }
    // The list starts empty and at() throws std::out_of_range, so a test must fill
    // dailyTaskClaimed up to the highest index that the record asks for.
    bool GetClaimDailyTask(int index) const override { return dailyTaskClaimed.at(static_cast<size_t>(index)); }
    int BattlePassColumns() const override { return battlePassColumns; }
    AdsPackSettings AdsPackRemote() const override { return adsPack; }
    std::optional<int> AdsPackPrice(const std::string& packName) const override {
        if (!hasPriceMap) return std::nullopt;
        const int* price = adsPackPrices.Find(packName);
        return price ? std::optional<int>(*price) : std::nullopt;
    }
    void PushRewardPopup(std::vector<RewardData> rewards, std::function<void()> action) override {
        // The count is logged before the move below, after which the vector's size can no longer
        // be relied on.
        Log("popup " + std::to_string(rewards.size()));
        lastPopupRewards = std::move(rewards);
        lastPopupAction = std::move(action);
    }
    // The run-wide flags where the game manager keeps them, so tests set them as the game does.
    bool IsInBattle() const override { return GameManager::isInBattle; }
    bool CanShowRatePopup() const override { return GameManager::canShowRatePopup; }
    DateTime Now() const override { return now; }
};

// Everything a run leaves behind, as between two boots of the game.
inline void ResetRecordState() { KFramework::ProcessState::ResetForTests(); }

class RecordTest : public kftest::GameTestEnv {
protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        platform = std::make_shared<KFramework::ScriptedFrameworkPlatform>();
        platform->dataPath = folder.Path() + "/data";
        std::filesystem::create_directories(platform->dataPath);
        engine->SetService<KFramework::FrameworkPlatform>(platform);
        InstallTables();
        services = std::make_shared<FakeRecordServices>();
        RecordServices::SetInstance(services);
        data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        data->SetData("");
        // Cleared after loading, so a changed flag seen later comes from the test's own calls.
        data->SetDataChanged(false);
    }

    SaveGameData& Rec() { return data->Data(); }
    // Dereferences the entry at once, so use it for part ids whose lookup yields one.
    bool Unlocked(int partId) { return data->GetPartUnlockSave(partId)->unlocked; }

    std::shared_ptr<KFramework::ScriptedFrameworkPlatform> platform;
    // The same object that SetUp hands to RecordServices, kept under its concrete type so that
    // tests can read calls and set answers.
    std::shared_ptr<FakeRecordServices> services;
    // Not owned by the fixture, and null until SetUp has added the component.
    GameData* data = nullptr;
};

} // namespace recordtest
