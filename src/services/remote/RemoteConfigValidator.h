#pragma once
// `kfight --validate` for the remote keys of the defaults file (assets/Settings/RemoteConfig.json) and of a
// data folder's remote_config.json: every key is one the game reads, with a value of its kind.
#include <string>
#include <vector>

#include "engine/data/Json.h"

class RemoteConfigValidator {
public:
    // Appends "file: $.key: message" for each bad key.
    static void Check(const engine::Json& values, const std::string& file, std::vector<std::string>& errors);
};
