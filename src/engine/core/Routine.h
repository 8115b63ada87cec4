#pragma once
// Timed routines on C++20 coroutines. A routine is hosted by a component, which starts it; it waits with
//   co_await NextFrame();  co_await EndOfFrame();  co_await FixedStep();
//   co_await WaitSeconds(s);  co_await WaitRealSeconds(s);
//   co_await WaitUntil(fn);  co_await WaitWhile(fn);
//   co_await OtherRoutine();  co_await handle;  co_await task;
// Tasks (Task<T>) are routines with a result that callers can poll or await.
// The scheduler's exact rules are written down in src/engine/README.md.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
struct TaskCore;

enum class WaitKind : uint8_t {
    None,
    Ready,       // woken by another routine or task ending; runs at the next routine pass
    NextFrame,
    EndOfFrame,
    FixedStep,
    GameSeconds,
    RealSeconds,
    Until,
    While,
    Other,       // another routine or a task: woken when it ends
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> handle;
    Component* host = nullptr; // routines end before their host is destroyed
    std::shared_ptr<TaskCore> task; // set when this routine is the body of a task
    WaitKind wait = WaitKind::None;
    uint64_t waitSerial = 0;
    int64_t waitFrame = 0;
    double waitStart = 0.0;
    double waitDuration = 0.0;
    std::function<bool()> condition;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    std::exception_ptr error;
    bool done = false;
    bool running = false;
    bool stopRequested = false;

    ~RoutineState();
};

struct PromiseBase {
    RoutineState* state = nullptr;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        if (state) state->error = std::current_exception();
    }
};

// Handle to a started routine; it never keeps the routine alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : mState(std::move(s)) {}
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> State() const { return mState.lock(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { AwaitOther(h.promise().state, State()); }
    void await_resume() const noexcept {}

private:
    static void AwaitOther(RoutineState* waiter, const std::shared_ptr<RoutineState>& target);
    std::weak_ptr<RoutineState> mState;
};

// A coroutine without a result. Not started until a component starts it or a routine awaits it.
class Routine {
public:
    struct promise_type : PromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        void return_void() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    ~Routine() {
        if (mHandle) mHandle.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(mHandle); }
    std::coroutine_handle<promise_type> Release() { return std::exchange(mHandle, {}); }

    // Awaiting a routine starts it on the awaiting routine's host and resumes when it ends.
    bool await_ready() const noexcept { return !mHandle; }
    template <class P> bool await_suspend(std::coroutine_handle<P> h) { return AwaitChild(h.promise().state); }
    void await_resume() const noexcept {}

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : mHandle(h) {}
    bool AwaitChild(RoutineState* parent);
    std::coroutine_handle<promise_type> mHandle;
};

// ---- waits --------------------------------------------------------------------------------------------

namespace detail {
void BeginWait(RoutineState* s, WaitKind kind, double duration = 0.0, std::function<bool()> condition = {});
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { detail::BeginWait(h.promise().state, WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { detail::BeginWait(h.promise().state, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

struct FixedStep {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { detail::BeginWait(h.promise().state, WaitKind::FixedStep); }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::BeginWait(h.promise().state, WaitKind::GameSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::BeginWait(h.promise().state, WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

namespace detail {
// g++ 12 destroys a closure written inside a co_await expression twice. A closure that owns something (a
// shared_ptr, a string, a std::function) would be released twice, so wait conditions may capture only
// pointers, references and plain values; a std::function built beforehand is fine.
template <class F>
inline constexpr bool SafeWaitCondition =
    std::is_trivially_destructible_v<std::decay_t<F>> || std::is_same_v<std::decay_t<F>, std::function<bool()>>;
} // namespace detail

struct WaitUntil {
    std::function<bool()> condition;
    template <class F> explicit WaitUntil(F&& c) : condition(std::forward<F>(c)) {
        static_assert(detail::SafeWaitCondition<F>,
                      "capture pointers or references only (g++ 12 destroys a closure in co_await twice)");
    }
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::BeginWait(h.promise().state, WaitKind::Until, 0.0, condition);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    template <class F> explicit WaitWhile(F&& c) : condition(std::forward<F>(c)) {
        static_assert(detail::SafeWaitCondition<F>,
                      "capture pointers or references only (g++ 12 destroys a closure in co_await twice)");
    }
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::BeginWait(h.promise().state, WaitKind::While, 0.0, condition);
    }
    void await_resume() const noexcept {}
};

// ---- tasks ------------------------------------------------------------------------------------------------

struct TaskCore : std::enable_shared_from_this<TaskCore> {
    bool completed = false;
    bool canceled = false; // ended without a result: stopped, failed or its host went away
    bool started = false;
    std::coroutine_handle<> pending; // body not started yet (owned here until then)
    PromiseBase* pendingPromise = nullptr;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    std::vector<std::function<void()>> continuations;

    ~TaskCore() {
        if (pending) pending.destroy();
    }
    // Marks the task finished and wakes whoever waits for it. immediate: resume waiters now (the body just
    // ended inside the scheduler); otherwise they run at the next routine pass.
    void Finish(bool wasCanceled, bool immediate);
    void StartOn(Component* host);
    void AddWaiter(RoutineState* waiter);
};

template <class T> struct TaskShared : TaskCore {
    std::optional<T> result;
};
template <> struct TaskShared<void> : TaskCore {};

template <class T> class Task;

template <class T> struct TaskPromise : PromiseBase {
    std::weak_ptr<TaskShared<T>> shared;
    Task<T> get_return_object();
    void return_value(T value) {
        if (auto s = shared.lock()) s->result = std::move(value);
    }
};
template <> struct TaskPromise<void> : PromiseBase {
    std::weak_ptr<TaskShared<void>> shared;
    Task<void> get_return_object();
    void return_void() noexcept {}
};

class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("task ended without a result") {}
};

template <class T = void> class Task {
public:
    using promise_type = TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<TaskShared<T>> s) : mShared(std::move(s)) {}

    template <class U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U value) {
        auto s = std::make_shared<TaskShared<T>>();
        s->result = std::move(value);
        s->completed = s->started = true;
        return Task(std::move(s));
    }
    static Task Completed()
        requires std::is_void_v<T>
    {
        auto s = std::make_shared<TaskShared<T>>();
        s->completed = s->started = true;
        return Task(std::move(s));
    }

    bool Valid() const { return static_cast<bool>(mShared); }
    bool IsCompleted() const { return mShared && mShared->completed; }
    bool IsCanceled() const { return mShared && mShared->canceled; }
    bool IsStarted() const { return mShared && mShared->started; }

    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& Result() const {
        if (!mShared || !mShared->result) throw TaskCanceledError();
        return *mShared->result;
    }

    // Starts the body on a host (no effect once started).
    void StartOn(Component* host) const {
        if (mShared) mShared->StartOn(host);
    }
    // Runs the callback when the task completes (at once if it already has).
    void ContinueWith(std::function<void()> fn) const;

    bool await_ready() const noexcept { return !mShared || mShared->completed; }
    template <class P> bool await_suspend(std::coroutine_handle<P> h) const {
        RoutineState* waiter = h.promise().state;
        if (!mShared->started) mShared->StartOn(HostOf(waiter));
        if (mShared->completed) return false;
        mShared->AddWaiter(waiter);
        return true;
    }
    auto await_resume() const {
        if constexpr (std::is_void_v<T>) return;
        else return (mShared && mShared->result) ? *mShared->result : T{};
    }

    std::shared_ptr<TaskShared<T>> Shared() const { return mShared; }

private:
    static Component* HostOf(RoutineState* s) { return s ? s->host : nullptr; }
    std::shared_ptr<TaskShared<T>> mShared;
};

template <class T> Task<T> TaskPromise<T>::get_return_object() {
    auto s = std::make_shared<TaskShared<T>>();
    s->pending = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    s->pendingPromise = this;
    shared = s;
    return Task<T>(s);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    auto s = std::make_shared<TaskShared<void>>();
    s->pending = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    s->pendingPromise = this;
    shared = s;
    return Task<void>(s);
}

namespace detail {
void RunGuarded(const std::function<void()>& fn, const char* what);
}

template <class T> void Task<T>::ContinueWith(std::function<void()> fn) const {
    if (!mShared) return;
    if (mShared->completed) detail::RunGuarded(fn, "task continuation");
    else mShared->continuations.push_back(std::move(fn));
}

// A task completed by hand (for results from callbacks or other threads, posted to the main thread).
template <class T = void> class TaskCompletionSource {
public:
    TaskCompletionSource() : mShared(std::make_shared<TaskShared<T>>()) { mShared->started = true; }
    Task<T> GetTask() const { return Task<T>(mShared); }
    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        if (mShared->completed) return;
        mShared->result = std::move(value);
        mShared->Finish(false, false);
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!mShared->completed) mShared->Finish(false, false);
    }
    void SetCanceled() {
        if (!mShared->completed) mShared->Finish(true, false);
    }

private:
    std::shared_ptr<TaskShared<T>> mShared;
};

} // namespace engine
