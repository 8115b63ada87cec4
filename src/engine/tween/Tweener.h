#pragma once
// A value tween over a getter and a setter: float, double, glm vectors (positions, scales, Euler angles,
// colours as vec4) or any type with +, - and * float. The start value is read when the tween starts (after
// its delay) unless From gave one.
#include <cmath>
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace engine {

// How a value type is tweened: Lerp (t may leave 0..1 for overshooting eases and incremental loops), Add
// (relative ends) and Distance (speed-based durations).
template <class T> struct TweenValue {
    static T Add(const T& a, const T& b) { return a + b; }
    static T Lerp(const T& a, const T& b, float t) {
        if constexpr (std::is_integral_v<T>) return T(std::lround(double(a) + double(b - a) * t));
        else return a + (b - a) * t;
    }
    static float Distance(const T& a, const T& b) {
        if constexpr (std::is_arithmetic_v<T>) return float(std::abs(double(b) - double(a)));
        else return float(glm::length(b - a));
    }
};

template <class T> class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter getter, Setter setter, T end, float duration)
        : mGetter(std::move(getter)), mSetter(std::move(setter)), mEnd(end) {
        mDuration = std::max(0.0f, duration);
    }

    // Starts from this value instead of the current one, and jumps there now.
    Tweener& From(const T& start, bool jumpNow = true) {
        mStart = start;
        mHasFrom = true;
        if (jumpNow && mSetter) SafeSet(start);
        return *this;
    }
    // The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true) {
        mRelative = relative;
        return *this;
    }
    // Changes the end value; a started tween carries on towards it from its start value.
    Tweener& ChangeEndValue(const T& end) {
        mEnd = end;
        if (HasStarted()) mTo = mRelative ? TweenValue<T>::Add(mStart, end) : end;
        return *this;
    }

    const T& StartValue() const { return mStart; }
    const T& EndValue() const { return mTo; }

protected:
    void Startup() override {
        if (!mHasFrom && mGetter) mStart = mGetter();
        mTo = mRelative ? TweenValue<T>::Add(mStart, mEnd) : mEnd;
    }

    float SpeedDistance() const override { return TweenValue<T>::Distance(mStart, mTo); }

    void Render(double, double newTime, bool) override {
        int loop = 0;
        double local = 0.0;
        LoopPosition(newTime, loop, local);
        float f = EasedFraction(loop, local);
        // Incremental loops carry on past the end: loop n runs from n to n + 1 lengths of the change.
        if (GetLoopType() == LoopType::Incremental && loop > 0) f += float(loop);
        if (mSetter) mSetter(TweenValue<T>::Lerp(mStart, mTo, f));
    }

    void ReleaseFunctions() override {
        Tween::ReleaseFunctions();
        mGetter = nullptr;
        mSetter = nullptr;
    }

private:
    void SafeSet(const T& v) {
        try {
            mSetter(v);
        } catch (const std::exception& e) {
            Log::Error("exception in tween setter of '", TargetName(), "': ", e.what());
        }
    }

    Getter mGetter;
    Setter mSetter;
    T mEnd{};
    T mStart{};
    T mTo{};
    bool mHasFrom = false;
    bool mRelative = false;
};

template <class T> using TweenerPtr = std::shared_ptr<Tweener<T>>;

} // namespace engine
