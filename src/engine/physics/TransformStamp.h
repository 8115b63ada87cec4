#pragma once
// Remembers the chain of transforms from an object up to its root (which objects, and each one's change
// counter), so physics can tell cheaply whether a world pose may have changed since it last looked. Queries
// check every collider's stamp, so the usual short chains live inline.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class TransformStamp {
public:
    enum class Change { None, Moved, Reparented };

    // Compares the object's current chain with the remembered one and remembers the current one.
    Change Refresh(const GameObject* object) {
        Change change = mValid ? Change::None : Change::Reparented;
        mValid = true;
        size_t i = 0;
        for (const GameObject* o = object; o; o = o->Parent(), ++i) {
            const uint64_t version = o->GetTransform().Version();
            Entry& e = At(i);
            // Slots past the remembered chain hold what a longer chain left there: a grown chain is new.
            if (i >= mCount || e.object != o) {
                e = {o, version};
                change = Change::Reparented;
            } else if (e.version != version) {
                e.version = version;
                if (change == Change::None) change = Change::Moved;
            }
        }
        if (i != mCount) {
            change = Change::Reparented;
            mCount = i;
            if (mCount <= kInline) mOverflow.clear();
        }
        return change;
    }

    void Invalidate() {
        mValid = false;
        mCount = 0;
        mOverflow.clear();
    }

private:
    struct Entry {
        const GameObject* object = nullptr;
        uint64_t version = 0;
    };
    static constexpr size_t kInline = 6;

    Entry& At(size_t i) {
        if (i < kInline) return mInline[i];
        if (mOverflow.size() <= i - kInline) mOverflow.resize(i - kInline + 1);
        return mOverflow[i - kInline];
    }

    std::array<Entry, kInline> mInline{};
    std::vector<Entry> mOverflow;
    size_t mCount = 0;
    bool mValid = false;
};

} // namespace engine
