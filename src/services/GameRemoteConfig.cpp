/*
 * Restores the saved block by only checking that it parses to a JSON object, and writes an empty
 * object back; the switches keep the defaults set in code.
 */
#include "services/GameRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "framework/ProcessState.h"
#include "framework/save/SaveGameManager.h"

KF_REGISTER_RESET(GameRemoteConfig::ResetForTests)

engine::Json GameRemoteConfig::GetData() { return engine::Json::object(); }

void GameRemoteConfig::SetData(const std::string& data) {
    if (data.empty()) return;
    engine::Json parsed;
    std::string error;
    // An empty parser error means the text parsed but was, for example, an array.
    if (!engine::ParseJson(data, parsed, &error) || !parsed.is_object())
        engine::Log::Error("remote configuration data cannot be read (", error.empty() ? "not an object" : error, ")");
}

void GameRemoteConfig::RegisterSaveData() { KFramework::SaveGameManager::I().RegisterMandatoryData(SaveKey, this); }

KF_REGISTER_COMPONENT(GameRemoteConfig)
