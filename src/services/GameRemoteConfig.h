#pragma once
// The game's remote switches and values, with their defaults in code, and the saved block "remote_config"
// (an empty record). EventUpdateParam is raised after each applied update. Reached through
// GameRemoteConfigSingleton (SingletonMono<GameRemoteConfig>). Fetching is built on top of this.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "engine/core/Component.h"
#include "framework/save/ISaveData.h"

class GameRemoteConfig : public engine::Component, public KFramework::ISaveData {
public:
    static constexpr const char* SaveKey = "remote_config";

    bool canShowNewRuleAdsInter = false;
    bool canNewRuleChangeDifficult = false;
    std::optional<std::string> valueConfigLevel;
    std::vector<ConfigShowNpcOnMatchRecord> listConfigLevel;
    bool canShowOptionFightMain = false;
    bool canShowBannerInBattle = true;
    std::string statusAdsPackData = "on";
    bool AdsPackFeatureAvailable = false;
    int AdsPackAvailableDay = 0;
    int AdsPackHourLimit = 0;
    std::optional<std::map<std::string, int>> AdsPackPrice;

    // ---- saved block: the record has no fields ----
    engine::Json GetData() override;
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;

    inline static GameEvent<> EventUpdateParam{"EventUpdateParam"};
    static void ResetForTests() { EventUpdateParam.Clear(); }
};
