#include "framework/ProcessState.h"

#include <vector>

namespace KFramework {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void ProcessState::AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ProcessState::ResetForTests() {
    // By index: a reset may register another (a singleton's first use) and grow the list.
    for (size_t i = 0; i < Resets().size(); ++i) {
        std::function<void()> reset = Resets()[i];
        reset();
    }
}

} // namespace KFramework
