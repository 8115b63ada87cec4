#pragma once
// A cpp-httplib server on 127.0.0.1 at an ephemeral port, for tests that need a real peer. Routes are set up
// before it listens; a handler may hold its answer (Hold) until the test releases it or the server goes.
// Nothing here ever reaches beyond the loopback address.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kftest {

class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&, LoopbackServer&)>& routes) {
        routes(mServer, *this);
        port = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        // Stopping a server that has not started listening would leave it listening for good.
        while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        Release();
        mServer.stop();
        mThread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string Url(const std::string& path) const { return Origin() + path; }

    // Called from a handler: waits until Release (or at most 20 s).
    void Hold() {
        std::unique_lock lock(mMutex);
        mWake.wait_for(lock, std::chrono::seconds(20), [this] { return mReleased; });
    }
    void Release() {
        {
            std::lock_guard lock(mMutex);
            mReleased = true;
        }
        mWake.notify_all();
    }

    // Bodies received, in order (handlers call Record).
    void Record(const std::string& body) {
        std::lock_guard lock(mMutex);
        mBodies.push_back(body);
    }
    std::vector<std::string> Bodies() const {
        std::lock_guard lock(mMutex);
        return mBodies;
    }

    int port = 0;
    std::atomic<int> hits{0};

private:
    httplib::Server mServer;
    std::thread mThread;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    bool mReleased = false;
    std::vector<std::string> mBodies;
};

// Ticks the engine until `done` holds, bounded in wall time (a real peer answers in wall time, not frames), so
// a broken exchange fails the test instead of hanging it.
template <class EngineT, class Done> bool PumpUntil(EngineT& engine, Done&& done, int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        engine.Tick();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace kftest
