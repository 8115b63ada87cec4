/*
 * Keeps reset callbacks in one list and runs them in insertion order.
 */
#include "framework/singleton/SingletonRegistry.h"

#include <vector>

namespace KFramework {

namespace {
// Built on first use, even during static initialization.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void SingletonRegistry::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void SingletonRegistry::ResetAll() {
    // A reset must not call Add: growth would invalidate this loop.
    for (auto& reset : Resets()) reset();
}

} // namespace KFramework
