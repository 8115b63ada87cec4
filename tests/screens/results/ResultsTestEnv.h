#pragma once
// The result screens over the booted game: a story fight at progress 4 (no big boss, offers out of the way
// unless a test asks for one), rewarded ads answered by the test, and helpers that count the returns from
// battle and close the reward popups the way a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigOffer.h"
#include "economy/rewards/RewardPopup.h"
#include "editor/HubTestEnv.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameAds.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/GameTracking.h"

namespace resultstest {

class ResultsTest : public hubtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        GameTracking::BattleState = [] { return std::optional<BattleTrackingState>(BattleTrackingState{}); };
        Played(4);
        // The first run's boot set up its big-boss match; these are story fights.
        GlobalInfo::canShowBigBoss = false;
        GlobalInfo::currentBigBoss.reset();
        GlobalInfo::canShowReplay = true;
        for (auto& row : ConfigDataManager::configOffer->records) row.popupType = PopupType::NONE;
        GameAds::SetRewardedScript([this](const std::string& location, const std::string&) {
            adPlaces.push_back(location);
            return adOutcome;
        });
    }
    // The level being fought: the story's record at the progress gets the given reward (in the list too, which
    // the bar and the coin-ahead scan read), and the fight is on a copy of it, as the hub hands it out.
    void Level(RewardType reward, int amount, eUnlockType unlock = eUnlockType::None, eBossType boss = eBossType::None) {
        auto& entry = GameRemoteConfigSingleton::I()->listConfigLevel[static_cast<size_t>(data->GetStoryModeProgress())];
        entry.reward = RewardData(reward, amount);
        entry.alternativeReward = RewardData(RewardType::COIN, 77);
        entry.unlockType = unlock;
        entry.bossType = boss;
        GlobalInfo::currentConfigShowNpc = std::make_shared<ConfigShowNpcOnMatchRecord>(entry);
    }
    static int LevelEnds() {
        auto& cloud = dynamic_cast<engine::ScriptedCloudServices&>(engine::PlatformServices::GetCloud());
        int n = 0;
        for (const auto& e : cloud.events) n += e.name == "level_end";
        return n;
    }
    // Closes every reward popup that opens, until the battle is left (or the frames run out).
    void RunToHub(const std::string& screen) {
        for (int i = 0; i < 600; ++i) {
            if (auto* reward = dynamic_cast<RewardPopup*>(KFramework::CanvasManager::IsSpecificUIShown(RewardPopup::Identifier)))
                reward->OnContinue();
            if (!KFramework::CanvasManager::IsSpecificUIShown(screen) &&
                !KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBlackPopup) &&
                !KFramework::CanvasManager::IsSpecificUIShown(RewardPopup::Identifier) && LevelEnds() > 0)
                break;
            engine->RunFrames(1);
        }
        engine->RunFrames(60);
    }
    // Long waits in tenths of a second of real time: the countdown and the delays run on real time, and
    // fewer frames keep the sanitizer build quick.
    void RunSeconds(double seconds) {
        for (int i = static_cast<int>(seconds * 10.0 + 0.5); i > 0; --i) engine->Tick(0.1);
    }

    GameAds::RewardedOutcome adOutcome = GameAds::RewardedOutcome::Watched;
    std::vector<std::string> adPlaces;
};

} // namespace resultstest
