/*
 * Finishes an operation once and runs its completion callbacks under a guard.
 */
#include "engine/data/AsyncOperation.h"

#include "engine/core/Routine.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    if (!fn) return;
    if (mDone) detail::RunGuarded(fn, "a scene operation callback");
    else mCallbacks.push_back(std::move(fn));
}

void AsyncOperation::Finish(std::string error) {
    if (mDone) return;
    mError = std::move(error);
    // Set before the callbacks run, so a callback that calls OnCompleted gets its function run at
    // once.
    mDone = true;
    if (mError.empty()) mProgress = 1.0f;
    auto callbacks = std::move(mCallbacks);
    mCallbacks.clear();
    for (auto& fn : callbacks) detail::RunGuarded(fn, "a scene operation callback");
}

} // namespace engine
