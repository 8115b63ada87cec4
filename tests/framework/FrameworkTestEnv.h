#pragma once
// Shared set-up of the framework tests: a fresh engine, clean framework state, a scripted platform over a
// temporary data folder, and a fixed wall clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/FrameworkState.h"
#include "framework/util/ScriptedFrameworkPlatform.h"
#include "support/TempFolder.h"

namespace kftest {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        KFramework::FrameworkState::ResetForTests();
        engine::Clock::SetFixed(1'717'243'200'000'000); // 2024-06-01 12:00:00 UTC
        engine = std::make_unique<engine::Engine>();
        platform = std::make_shared<KFramework::ScriptedFrameworkPlatform>();
        platform->dataPath = folder.Path() + "/data";
        engine->SetService<KFramework::FrameworkPlatform>(platform);
    }
    void TearDown() override {
        engine.reset();
        KFramework::FrameworkState::ResetForTests();
        engine::Clock::Reset();
    }

    TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<KFramework::ScriptedFrameworkPlatform> platform;
};

} // namespace kftest
