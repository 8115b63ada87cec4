#pragma once
// Shared set-up of the start-up tests: the game's test harness (clean process state, a fixed wall clock, a
// temporary folder), a fresh engine with the platform's test doubles over a data folder in it, and for
// BootTest the whole game booted on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/PlatformServices.h"
#include "support/GameTestEnv.h"
#include "support/TempFolder.h"

namespace startuptest {

using kftest::TempFolder;

// Microseconds since 1970 of a UTC calendar time.
inline int64_t UtcMicros(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<int64_t>(timegm(&tm)) * 1'000'000;
}

// Sets the wall clock so that the local time reads the given calendar time in a zone two hours east of
// UTC (so a test that mixed up local and UTC time would see the wrong hour).
inline void SetLocalClock(int year, int month, int day, int hour, int minute) {
    constexpr int32_t offset = 2 * 3600;
    engine::Clock::SetFixed(UtcMicros(year, month, day, hour, minute) - int64_t(offset) * 1'000'000, offset);
}

} // namespace startuptest

#include <fstream>
#include <iterator>
#include <vector>

#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Reachability.h"
#include "framework/ui/CanvasManager.h"

namespace startuptest {

inline constexpr double kFrame = 1.0 / 60.0;
// The line the editor tutorial logs at each step.
inline constexpr const char* kTutorialLine = "editor tutorial: step";

// A whole game booted headless over a temporary data folder; Restart keeps the folder (a second run of the
// game on the same machine).
class BootTest : public kftest::GameTestEnv {
protected:
    void SetUp() override {
        GameTestEnv::SetUp(); // 2024-06-01 12:00 UTC, in a zone at UTC
        Boot();
    }

    // Builds the game on a fresh engine; `beforeFirstFrame` may take objects away to simulate a broken boot.
    void Boot(GameBootOptions options = {}) {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine::PlatformServices::InstallTestDoubles(*engine, DataDir());
        // Preferences kept in the data folder, so the device id (the save files' key) survives a restart.
        auto prefs = std::make_shared<engine::FilePreferences>(DataDir() + "/prefs.json");
        engine->SetService<engine::Preferences>(prefs);
        engine->SetService<engine::DeviceId>(std::make_shared<engine::DeviceId>(prefs));
        root = GameBoot::Start(*engine, options);
    }
    void Restart(GameBootOptions options = {}) {
        engine->SendApplicationQuit();
        Boot(options);
    }
    template <class T> void RemoveFromBoot() {
        if (T* c = root->GetComponent<T>()) engine->DestroyImmediate(c);
    }

    GameManager* Manager() const { return root->GetComponent<GameManager>(); }
    GameManager::eBootState State() const { return Manager()->BootState(); }
    bool RunUntilState(GameManager::eBootState s, int maxFrames = 600) {
        return engine->RunUntil([&] { return State() == s; }, maxFrames);
    }
    bool RunUntilInited(int maxFrames = 1200) {
        return engine->RunUntil([&] { return Manager()->Inited(); }, maxFrames);
    }
    double GameTime() const { return engine->GetTime().time; }
    void SetOnline(bool online) {
        auto reach = std::make_shared<engine::ScriptedReachability>();
        reach->SetReachable(online);
        engine->SetService<engine::Reachability>(reach);
    }
    // Offline, so no app-open ad is waited for, until the launch screen has handed over and closed.
    bool RunOfflinePastLaunchScreen(int maxFrames = 30 * 60) {
        SetOnline(false);
        return engine->RunUntil(
            [] {
                return !FlashScreenPopup::isLoading &&
                       !KFramework::CanvasManager::IsSpecificUIShown(FlashScreenPopup::Identifier);
            },
            maxFrames);
    }

    std::string DataDir() const { return folder.Path() + "/data"; }
    std::string SaveFilePath(bool backup = false) const {
        return DataDir() + (backup ? "/_" : "/") + "mwovjtpamcjaytifnhyqlbprths";
    }
    std::vector<char> SaveFileBytes(bool backup = false) const {
        std::ifstream in(SaveFilePath(backup), std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    engine::GameObject* root = nullptr;
};

} // namespace startuptest
