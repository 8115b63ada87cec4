#pragma once
// The clip swaps of one animator, as pairs (base clip, override clip), one per clip of its controller in state
// order. Read them from an animator, change some by base-clip name, then apply them: the animator then plays
// exactly these swaps (a pair without an override plays its base clip).
//
// The indexer matches the base clip's name exactly and takes the first pair that has it. A name no pair has
// reads as no clip ("") and a write to it changes nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Animator;
}

namespace KFramework {

class AnimationClipOverrides {
public:
    struct Pair {
        std::string key;   // base clip
        std::string value; // override clip; "" for none
        bool operator==(const Pair&) const = default;
    };

    // Writes through the indexer: `overrides["idle"] = "Corvin_idle";`
    class Slot {
    public:
        Slot& operator=(const std::string& clip) {
            mOwner.Set(mName, clip);
            return *this;
        }
        operator std::string() const { return mOwner.Get(mName); }
        friend bool operator==(const Slot& slot, std::string_view clip) { return slot.mOwner.Get(slot.mName) == clip; }

    private:
        friend class AnimationClipOverrides;
        Slot(AnimationClipOverrides& owner, std::string name) : mOwner(owner), mName(std::move(name)) {}
        AnimationClipOverrides& mOwner;
        std::string mName;
    };

    explicit AnimationClipOverrides(size_t capacity = 0) { pairs.reserve(capacity); }

    // The pairs an animator plays now: each clip of its controller (state order, once each) with the clip that
    // replaces it, or none. An animator without a controller gives no pairs.
    static AnimationClipOverrides FromAnimator(const engine::Animator& animator);

    Slot operator[](const std::string& name) { return Slot(*this, name); }
    std::string operator[](const std::string& name) const { return Get(name); }
    std::string Get(const std::string& name) const;
    // False when no pair has that base clip (nothing changes).
    bool Set(const std::string& name, const std::string& clip);

    // The animator plays these swaps and nothing else; the state now playing keeps its time.
    void ApplyTo(engine::Animator& animator) const;

    size_t Count() const { return pairs.size(); }
    void Add(std::string key, std::string value) { pairs.push_back({std::move(key), std::move(value)}); }

    std::vector<Pair> pairs;
};

} // namespace KFramework
