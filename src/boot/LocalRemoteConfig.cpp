/*
 * Merges the local configuration sources into the shared GameRemoteConfig once per start. Start
 * launches CRApplyOnce, which polls the game manager's boot state, lets ApplyUpdate read the
 * sources and then raises the update event. Both sources pass through ApplyValues, so they follow
 * the same key and type rules, and the later one overwrites the earlier. Problems are gathered as
 * strings along the way and logged by the routine in one place, so a bad entry does not stop the
 * rest.
 */
#include "boot/LocalRemoteConfig.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "boot/GameManager.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformServices.h"
#include "services/GameRemoteConfig.h"
#include "services/GameRemoteConfigSingleton.h"

namespace {

// Keys the remote configuration knows that no switch of this build reads yet.
const char* const kAcceptedKeys[] = {"ads_interstitial_for_reward", "trk_custom_event_v2", "ads_download_timeout",
                                     "kcross_promo"};

// The check is strict: a number or a text is refused, never converted. On a refusal `out` is left
// alone, so {"Banner_ingame": 1} adds an error and canShowBannerInBattle keeps whatever the
// defaults or the earlier source gave it.
bool ReadBool(const engine::Json& v, const std::string& file, const std::string& key, bool& out,
              std::vector<std::string>& errors) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    errors.push_back(file + ": " + key + ": expected true or false, got " + engine::JsonTypeName(v));
    return false;
}

} // namespace

void LocalRemoteConfig::ApplyValues(const engine::Json& values, const std::string& file, GameRemoteConfig& config,
                                    std::vector<std::string>& errors) {
    // A root that is not an object is refused as a whole, before any setting has changed.
    if (!values.is_object()) {
        errors.push_back(file + ": expected an object of remote keys, got " + engine::JsonTypeName(values));
        return;
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& key = it.key();
        const engine::Json& v = it.value();
        if (key == "new_rule_show_ads_inter") ReadBool(v, file, key, config.canShowNewRuleAdsInter, errors);
        else if (key == "new_rule_change_difficult") ReadBool(v, file, key, config.canNewRuleChangeDifficult, errors);
        else if (key == "Option_Fight") ReadBool(v, file, key, config.canShowOptionFightMain, errors);
        else if (key == "Banner_ingame") ReadBool(v, file, key, config.canShowBannerInBattle, errors);
        else if (key == "config_level") {
            // A text is stored as it is, without being parsed here. Null is a valid value that
            // clears the setting, so the data folder's file can undo a text the assets gave; any
            // other type keeps the current value.
            if (v.is_string()) config.valueConfigLevel = v.get<std::string>();
            else if (v.is_null()) config.valueConfigLevel.reset();
            else errors.push_back(file + ": " + key + ": expected a text, got " + engine::JsonTypeName(v));
        } else if (std::find(std::begin(kAcceptedKeys), std::end(kAcceptedKeys), key) == std::end(kAcceptedKeys))
            engine::Log::Warning(file, ": ", key, ": unknown remote key, ignored");
    }
}

// The order of the two reads decides which value wins: with Option_Fight true in the assets and
// false in the data folder, the result is false. A key the second source leaves out keeps the
// first one's value.
void LocalRemoteConfig::ApplyUpdate(GameRemoteConfig& config, std::vector<std::string>& errors) {
    std::string error;
    if (engine::Resources::Exists(AssetPath)) {
        if (auto json = engine::Resources::LoadJson(AssetPath, &error))
            ApplyValues(*json, engine::Resources::DisplayPath(AssetPath), config, errors);
        else errors.push_back(engine::Resources::DisplayPath(AssetPath) + ": " + error);
    }
    // Without a current engine or a data folder service this source is skipped, and the values
    // from the assets stand.
    if (auto* folder = engine::Engine::Current() ? engine::Engine::Current()->GetService<engine::DataFolder>() : nullptr) {
        const std::string path = folder->File(DataFileName);
        std::string readError; // stays empty when the file is simply not there
        if (std::optional<std::string> text = engine::AtomicFile::Read(path, &readError)) {
            engine::Json json;
            if (!engine::ParseJson(*text, json, &error)) errors.push_back(path + ": " + error);
            else ApplyValues(json, path, config, errors);
        } else if (!readError.empty()) {
            errors.push_back(path + ": cannot be read");
        }
    }
    // The level list comes from the loaded table and not from a remote key. If the table is not
    // loaded, the list stays as it was.
    if (ConfigDataManager::configShowNpcOnMatch) config.listConfigLevel = ConfigDataManager::configShowNpcOnMatch->records;
}

void LocalRemoteConfig::Start() { StartCoroutine(CRApplyOnce()); }

engine::Routine LocalRemoteConfig::CRApplyOnce() {
    // The game manager subscribes its first-menu handler once the saved blocks are loaded.
    auto bootState = [] {
        // The manager is looked up on each poll, so no pointer is held across frames. As long as
        // none exists the state counts as Booting, which keeps the routine waiting.
        GameManager* gm = engine::Engine::I().FindObjectOfType<GameManager>(true);
        return gm ? gm->BootState() : GameManager::eBootState::Booting;
    };
    co_await engine::WaitUntil([&] {
        const GameManager::eBootState s = bootState();
        return s != GameManager::eBootState::Booting && s != GameManager::eBootState::Registering;
    });
    // Failed also ends the wait above, so it has to be sorted out here. Nothing is applied then,
    // no event is raised and Applied() stays false.
    if (bootState() == GameManager::eBootState::Failed) co_return;
    GameRemoteConfig* config = GameRemoteConfigSingleton::I();
    if (!config) co_return;
    std::vector<std::string> errors;
    ApplyUpdate(*config, errors);
    for (const std::string& e : errors) engine::Log::Error("remote configuration: ", e);
    // Set before the event, so a handler that asks Applied() already gets true. It is set even
    // when some values were refused.
    mApplied = true;
    engine::Log::Info("remote configuration: local update applied");
    GameRemoteConfig::EventUpdateParam.Invoke();
}

KF_REGISTER_COMPONENT(LocalRemoteConfig)
