#pragma once
// Work posted from any thread to run on the main thread at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Enqueue(std::function<void()> fn);
    // Runs everything queued so far (work queued while draining waits for the next frame).
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::function<void()>> mItems;
};

// The game's entry to the running engine's queue. Safe from any thread while the engine lives.
class MainThreadDispatcher {
public:
    static void Enqueue(std::function<void()> fn);
};

} // namespace engine
