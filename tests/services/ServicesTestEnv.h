#pragma once
// Shared set-up of the services tests: a fresh engine with the platform's test doubles over a temporary
// folder, clean process state, a fixed wall clock, and the cloud and attribution doubles at hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/GameBoot.h"
#include "framework/ProcessState.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/MemoryPreferences.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "engine/platform/Settings.h"
#include "support/TempFolder.h"

namespace servicestest {

class ServicesEnv : public ::testing::Test {
protected:
    void SetUp() override {
        KFramework::ProcessState::ResetForTests();
        engine::Clock::SetFixed(1'717'243'200'000'000); // 2024-06-01 12:00:00 UTC
        MakeEngine();
    }
    void TearDown() override {
        engine.reset();
        KFramework::ProcessState::ResetForTests();
        engine::Clock::Reset();
    }
    // A new engine (a new run of the game) over the same folder and the same preferences.
    void MakeEngine(engine::Json settings = engine::Json::object()) {
        engine.reset();
        KFramework::ProcessState::ResetForTests();
        engine = std::make_unique<engine::Engine>();
        engine::PlatformServices::InstallTestDoubles(*engine, folder.Path() + "/data", std::move(settings));
        engine->SetService<engine::Preferences>(prefs);
        engine->SetService<engine::DeviceId>(std::make_shared<engine::DeviceId>(prefs));
        cloud = std::dynamic_pointer_cast<engine::ScriptedCloudServices>(Service<engine::CloudServices>());
        attribution = std::dynamic_pointer_cast<engine::RecordingAttribution>(Service<engine::Attribution>());
    }
    template <class T> std::shared_ptr<T> Service() {
        // The engine keeps the service; this shares it without owning.
        return std::shared_ptr<T>(std::shared_ptr<T>{}, engine->GetService<T>());
    }
    engine::Preferences& Prefs() { return engine::PlatformServices::GetPreferences(); }
    engine::Settings& Settings() { return engine::PlatformServices::GetSettings(); }
    void Frames(int n) { engine->RunFrames(n); }

    kftest::TempFolder folder;
    std::shared_ptr<engine::MemoryPreferences> prefs = std::make_shared<engine::MemoryPreferences>();
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ScriptedCloudServices> cloud;
    std::shared_ptr<engine::RecordingAttribution> attribution;
};

} // namespace servicestest
