#pragma once
// Remembers the chain of transforms from an object up to its root (which objects, and each one's change
// counter), so physics can tell cheaply whether a world pose may have changed since it last looked.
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
        Change change = Change::None;
        size_t i = 0;
        for (const GameObject* o = object; o; o = o->Parent(), ++i) {
            const uint64_t version = o->GetTransform().Version();
            if (i >= mChain.size()) {
                mChain.emplace_back(o, version);
                change = Change::Reparented;
            } else if (mChain[i].first != o) {
                mChain[i] = {o, version};
                change = Change::Reparented;
            } else if (mChain[i].second != version) {
                mChain[i].second = version;
                if (change == Change::None) change = Change::Moved;
            }
        }
        if (i != mChain.size()) {
            mChain.resize(i);
            change = Change::Reparented;
        }
        if (!mValid) {
            mValid = true;
            change = Change::Reparented;
        }
        return change;
    }

    void Invalidate() {
        mValid = false;
        mChain.clear();
    }

private:
    std::vector<std::pair<const GameObject*, uint64_t>> mChain;
    bool mValid = false;
};

} // namespace engine
