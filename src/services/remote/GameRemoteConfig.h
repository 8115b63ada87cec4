#pragma once
// The game's remote switches and values, with their defaults in code, on top of the fetcher; the per-level
// opponent list (the level table with the remote "config_level" overrides); the watch-ads pack switches; and
// the saved block "remote_config" (an empty record). EventUpdateParam is raised after each applied update.
// Reached through GameRemoteConfigSingleton (SingletonMono<GameRemoteConfig>).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "framework/save/ISaveData.h"
#include "services/remote/CloudRemoteConfig.h"

class GameRemoteConfig : public CloudRemoteConfig, public KFramework::ISaveData {
public:
    static constexpr const char* SaveKey = "remote_config";
    static constexpr int UnlimitedHours = 9999999;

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

    void SetupDefaultConfig(std::map<std::string, std::string>& defaults) override;
    void UpdateGameParams() override;

    // listConfigLevel from the level table, then the overrides of `text`:
    //   id:3,scaleDMG_Easy:0.8,indexAI:1;id:5,indexAI:0
    // A record takes effect once its "indexAI" is read; later fields change the same list entry. A field that
    // cannot be used is skipped alone; one after an unusable "id" (or before any) has no entry to change.
    void GetConfigLevel(const std::string& text);
    bool UpdateAdsPackData();
    bool IsAdsPackAvailable(const std::string& packName) const;

    // ---- saved block: the record has no fields ----
    engine::Json GetData() override;
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;

    inline static GameEvent<> EventUpdateParam{"EventUpdateParam"};
    static void ResetForTests() { EventUpdateParam.Clear(); }

protected:
    void OnApplicationPause(bool paused) override { CloudRemoteConfig::OnApplicationPause(paused); }
};
