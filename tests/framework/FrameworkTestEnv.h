#pragma once
// Shared set-up of the framework tests: the game's test harness (clean process state, a fixed wall clock, a
// fresh engine, a temporary folder) with a scripted platform over a data folder in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "framework/util/ScriptedFrameworkPlatform.h"
#include "support/GameTestEnv.h"

namespace kftest {

class FrameworkTest : public GameTestEnv {
protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        platform = std::make_shared<KFramework::ScriptedFrameworkPlatform>();
        platform->dataPath = folder.Path() + "/data";
        engine->SetService<KFramework::FrameworkPlatform>(platform);
    }

    std::shared_ptr<KFramework::ScriptedFrameworkPlatform> platform;
};

} // namespace kftest
