#pragma once
// A multicast event: listeners are called in the order they were added. A listener that throws is logged
// and the others still run. Listeners added or removed during a raise take effect from the next raise.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

template <class... Args> class GameEvent {
public:
    using Listener = std::function<void(Args...)>;

    explicit GameEvent(std::string name = "event") : mName(std::move(name)) {}

    // Returns an id for Remove.
    int Add(Listener listener) {
        mListeners.push_back({++mNextId, std::move(listener)});
        return mNextId;
    }
    void Remove(int id) {
        std::erase_if(mListeners, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { mListeners.clear(); }
    size_t ListenerCount() const { return mListeners.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = mListeners;
        for (const Entry& e : snapshot) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                engine::Log::Error(mName, " listener failed: ", ex.what());
            } catch (...) {
                engine::Log::Error(mName, " listener failed");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::string mName;
    std::vector<Entry> mListeners;
    int mNextId = 0;
};
