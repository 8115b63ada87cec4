#pragma once
// The local stand-in for the cloud's remote configuration: one update at start, read from the assets
// ("Settings/RemoteConfig") and then from an optional "remote_config.json" in the data folder, whose values
// win. It is applied once the game manager listens for it (after the saved blocks were loaded), as the
// cloud's answer arrives on a device with a network, and then raises GameRemoteConfig::EventUpdateParam.
// A bad file or value is reported with its file and key; the values read so far stay, and the update is
// still raised so the game goes on with the defaults.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Json.h"

class GameRemoteConfig;

class LocalRemoteConfig : public engine::Component {
public:
    static constexpr const char* AssetPath = "Settings/RemoteConfig";
    static constexpr const char* DataFileName = "remote_config.json";

    // Applies one JSON object of remote keys to the configuration; errors name `file` and the key.
    static void ApplyValues(const engine::Json& values, const std::string& file, GameRemoteConfig& config,
                            std::vector<std::string>& errors);
    // Reads both sources and applies them; the story levels come from the level table.
    static void ApplyUpdate(GameRemoteConfig& config, std::vector<std::string>& errors);

    bool Applied() const { return mApplied; }

protected:
    void Start() override;

private:
    engine::Routine CRApplyOnce();
    bool mApplied = false;
};
