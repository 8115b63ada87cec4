#pragma once
// A multicast event of std::function listeners (a button's onClick, a toggle's onValueChanged).
// Each listener runs inside its own error boundary: an exception is logged with the owner's name and the
// remaining listeners still run. Listeners added or removed while the event runs take effect next time.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine::ui {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    explicit UIEvent(const Object* owner) : mOwner(owner) {}
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        auto entry = std::make_shared<Entry>();
        entry->id = mNextId++;
        entry->fn = std::move(fn);
        mEntries.push_back(entry);
        return entry->id;
    }
    void RemoveListener(int id) {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                mEntries.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : mEntries) e->removed = true;
        mEntries.clear();
    }
    int ListenerCount() const { return static_cast<int>(mEntries.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = mEntries;
        for (const auto& e : snapshot) {
            if (e->removed || !e->fn) continue;
            try {
                e->fn(args...);
            } catch (const std::exception& ex) {
                Log::Error("exception in a UI listener of '", OwnerName(), "': ", ex.what());
            } catch (...) {
                Log::Error("unknown exception in a UI listener of '", OwnerName(), "'");
            }
        }
    }

    void SetOwner(const Object* owner) { mOwner = owner; }

private:
    struct Entry {
        int id = 0;
        bool removed = false;
        Listener fn;
    };
    std::string OwnerName() const { return mOwner ? mOwner->Name() : std::string("?"); }

    const Object* mOwner = nullptr;
    std::vector<std::shared_ptr<Entry>> mEntries;
    int mNextId = 1;
};

} // namespace engine::ui
