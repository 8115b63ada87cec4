#pragma once
// A tween made of tweens, intervals and callbacks laid out on one timeline. Build it before its first pass:
// Append puts an item at the current end, Join at the start of the item appended or inserted last, Insert at a
// given time; Prepend pushes everything later. Nested tweens start (read their start values) when the
// sequence reaches them, and are controlled only through the sequence. A nested tween whose target is
// destroyed is dropped silently; the sequence goes on.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(TweenPtr tween);
    Sequence& Join(TweenPtr tween);
    Sequence& Prepend(TweenPtr tween);
    Sequence& Insert(float atTime, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& PrependCallback(Callback fn);
    Sequence& InsertCallback(float atTime, Callback fn);

    size_t ItemCount() const { return mItems.size(); }

protected:
    void Startup() override;
    void Render(double prevTime, double newTime, bool fire) override;
    void OnKilled(bool fire) override;
    void ReleaseFunctions() override;

private:
    struct Item {
        double start = 0.0;
        double length = 0.0;
        TweenPtr tween;
        Callback callback;
        uint64_t order = 0;
    };

    bool CanAdd(const TweenPtr& tween, const char* what);
    void Adopt(const TweenPtr& tween);
    void AddItem(double start, TweenPtr tween, Callback callback);
    void ShiftAll(double by);
    void Sort();
    void RenderLoop(int loop, double from, double to, bool fire, bool includeStart);
    void GotoLocal(double from, double to, bool fire, bool includeStart);
    void RewindChildren();
    void MoveChild(Item& item, double childTime, bool fire);

    std::vector<Item> mItems; // sorted by start, then by insertion
    double mLastStart = 0.0;
    uint64_t mNextOrder = 0;
    bool mFresh = true; // the next forward render from 0 fires callbacks placed at 0
};

using SequencePtr = std::shared_ptr<Sequence>;

} // namespace engine
