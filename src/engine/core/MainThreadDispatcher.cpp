/*
 * Collects functions from any thread under a mutex and runs them in order of arrival when Drain is
 * called.
 */
#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Enqueue(std::function<void()> fn) {
    std::lock_guard lock(mMutex);
    mItems.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> items;
    {
        // Swapping under the lock and running outside it lets the work itself call Enqueue without
        // deadlock.
        std::lock_guard lock(mMutex);
        items.swap(mItems);
    }
    for (auto& fn : items) detail::RunGuarded(fn, "main-thread work");
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mMutex);
    return mItems.size();
}

void MainThreadDispatcher::Enqueue(std::function<void()> fn) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Warning("main-thread work dropped: no running engine");
        return;
    }
    e->Queue().Enqueue(std::move(fn));
}

} // namespace engine
