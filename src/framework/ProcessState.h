#pragma once
// Everything a run leaves behind in the process (a singleton's instance, a static, a cache, the listeners of
// a static event) registers a reset next to its owner. ResetForTests runs them all: GameBoot::Start does, so
// each start of the game begins clean, and so do the tests between cases.
//
//   // GameManager.cpp: registered when the process starts
//   KF_REGISTER_RESET(GameManager::ResetForTests)
//   KF_REGISTER_RESET([] { FlashScreenPopup::isLoading = true; })
//   // a singleton base registers its slot on first use
//   ProcessState::AddReset([] { slot.Reset(); });
//
// An owner's own reset is called ResetForTests. Resets run in registration order, so each one puts back only
// its own state and never relies on another. Main thread only.
#include <functional>

#include "engine/data/Reflect.h" // KF_CAT

namespace KFramework {

class ProcessState {
public:
    static void AddReset(std::function<void()> reset);
    // Every registered reset; one added while they run (a first use inside a reset) runs too.
    static void ResetForTests();
};

} // namespace KFramework

#define KF_REGISTER_RESET(...)                                                                                        \
    [[maybe_unused]] static const bool KF_CAT(kfRegisteredReset_, __COUNTER__) =                                         \
        (::KFramework::ProcessState::AddReset(__VA_ARGS__), true);
