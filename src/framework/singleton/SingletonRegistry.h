#pragma once
// Every singleton base records how to forget its instance, so tests start from a clean process state.
#include <functional>

namespace KFramework {

class SingletonRegistry {
public:
    // Called once per closed singleton type, on its first use.
    static void Add(std::function<void()> reset);
    // Forgets every instance made so far (tests only: live objects are not destroyed, only forgotten).
    static void ResetAll();
};

} // namespace KFramework
