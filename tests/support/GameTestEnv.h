#pragma once
// The one harness of the game's tests: a clean process (every registered reset, before and after), a fixed
// wall clock (2024-06-01 12:00:00 UTC), a temporary folder and a fresh engine. The set-up headers of the
// folders derive from it and add what their tests share (a scripted platform, a record, a booted game).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "framework/ProcessState.h"
#include "support/TempFolder.h"

namespace kftest {

class GameTestEnv : public ::testing::Test {
protected:
    static constexpr int64_t kFixedNowMicros = 1'717'243'200'000'000; // 2024-06-01 12:00:00 UTC

    void SetUp() override {
        KFramework::ProcessState::ResetForTests();
        engine::Clock::SetFixed(kFixedNowMicros);
        engine = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine.reset();
        KFramework::ProcessState::ResetForTests();
        engine::Clock::Reset();
    }

    TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace kftest
